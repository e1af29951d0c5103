// Web Audio for the game's sounds. Each file is fetched and decoded once; an effect starts as
// soon as its sound is decoded, unless that took so long that it would sound late. The
// context may run only after a gesture: the page calls VelorineAudio.unlock() from one.
mergeInto(LibraryManager.library, {
  $VelorineAudio__deps: ['$VelorineFiles'],
  // (Maps and sets are made when the module starts: library objects are written out as source.)
  $VelorineAudio__postset: 'VelorineAudio.sounds = new Map(); VelorineAudio.warned = new Set();' +
    'VelorineAudio.effects = new Map();',
  $VelorineAudio: {
    lateAfter: 0.3,        // seconds: an effect decoded later than this after its play is dropped
    context: null,
    sounds: null,          // path -> Promise of an AudioBuffer, or of null when it cannot play
    warned: null,
    effects: null,         // id -> {source, gain}; an entry without a source is on its way
    effectsVolume: 1,
    music: null,           // {path, file, loop, source, gain}
    musicVolume: 1,
    resuming: null,        // the context's resume from the first gesture, while under way
    started: [],           // what was started, for the page's tests: {file, kind, loop}
    onWarning: null,       // the page's sink for warning lines

    ctx: function() {
      if (!VelorineAudio.context) {
        var C = window.AudioContext || window.webkitAudioContext;
        if (!C) return null;
        VelorineAudio.context = new C();
      }
      return VelorineAudio.context;
    },
    running: function() {
      var c = VelorineAudio.ctx();
      return !!c && c.state === 'running';
    },
    warn: function(path, why) {
      if (VelorineAudio.warned.has(path)) return;
      VelorineAudio.warned.add(path);
      var line = 'audio: cannot load ' + path + ': ' + why;
      if (VelorineAudio.onWarning) VelorineAudio.onWarning(line); else console.warn(line);
    },
    sound: function(path) {
      var known = VelorineAudio.sounds.get(path);
      if (known) return known;
      var c = VelorineAudio.ctx();
      var p = VelorineFiles.get(path).then(function(entry) {
        VelorineFiles.held.delete(path);  // the decoded sound is what is kept
        if (entry.status !== 0) {
          VelorineAudio.warn(path, entry.status === 1 ? 'missing' : 'could not be fetched');
          return null;
        }
        if (!c) return null;
        return new Promise(function(resolve) {
          c.decodeAudioData(entry.bytes.slice().buffer, resolve, function() {
            VelorineAudio.warn(path, 'not a sound the browser can decode');
            resolve(null);
          });
        });
      });
      VelorineAudio.sounds.set(path, p);
      return p;
    },
    // A source through a gain node (and a panner when there is one) to the speakers.
    connect: function(buffer, loop, pitch, pan, gain) {
      var c = VelorineAudio.context;
      var source = c.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      source.playbackRate.value = pitch > 0 ? pitch : 1;
      var g = c.createGain();
      g.gain.value = gain;
      var node = source;
      if (pan && c.createStereoPanner) {
        var panner = c.createStereoPanner();
        panner.pan.value = Math.max(-1, Math.min(1, pan));
        source.connect(panner);
        node = panner;
      }
      node.connect(g);
      g.connect(c.destination);
      source.start();
      return {source: source, gain: g};
    },
    startMusic: function() {
      var m = VelorineAudio.music;
      if (!m || m.source || m.loading || !m.path || !VelorineAudio.running()) return;
      m.loading = true;
      VelorineAudio.sound(m.path).then(function(buffer) {
        m.loading = false;
        if (VelorineAudio.music !== m || !buffer || !VelorineAudio.running()) return;
        var n = VelorineAudio.connect(buffer, m.loop, 1, 0, VelorineAudio.musicVolume);
        m.source = n.source;
        m.gain = n.gain;
        VelorineAudio.started.push({file: m.file, kind: 'music', loop: m.loop});
      });
    },
    stopSource: function(source) {
      try { source.stop(); } catch (e) {}
    },
    // From a gesture: lets the context run, then starts the music that waited for it.
    unlock: function() {
      var c = VelorineAudio.ctx();
      if (!c || c.state === 'running' || VelorineAudio.hidden) return;
      // Asked again on every event of the gesture: only some of them (a touch's end, not its
      // start) let the browser start sound.
      var resuming = c.resume().then(function() {
        if (VelorineAudio.resuming === resuming) VelorineAudio.resuming = null;
        VelorineAudio.startMusic();
      }, function() {
        if (VelorineAudio.resuming === resuming) VelorineAudio.resuming = null;
      });
      VelorineAudio.resuming = resuming;
    },
    // The page hidden and shown again: sound stops and comes back with it.
    setHidden: function(hidden) {
      VelorineAudio.hidden = hidden;
      var c = VelorineAudio.context;
      if (!c) return;
      if (hidden && c.state === 'running') {
        c.suspend();
        VelorineAudio.wasRunning = true;
      } else if (!hidden && VelorineAudio.wasRunning) {
        VelorineAudio.wasRunning = false;
        c.resume().then(VelorineAudio.startMusic, function() {});
      }
    },
  },

  velorine_audio_effect__deps: ['$VelorineAudio'],
  velorine_audio_effect: function(pathPtr, filePtr, loop, pitch, pan, gain, id) {
    // Before the first gesture: dropped. The tap that lets sound start is heard, though: its
    // effects wait for the context to run.
    if (!VelorineAudio.running() && !VelorineAudio.resuming) return;
    var path = UTF8ToString(pathPtr), file = UTF8ToString(filePtr);
    var asked = performance.now();
    var effect = {source: null, gain: null, level: gain};
    VelorineAudio.effects.set(id, effect);
    // A resume that has not come within the time an effect may be late in never will for it.
    var resumed = VelorineAudio.running() ? null : new Promise(function(go) {
      VelorineAudio.resuming.then(go, go);
      setTimeout(go, VelorineAudio.lateAfter * 1000);
    });
    Promise.all([VelorineAudio.sound(path), resumed]).then(function(done) {
      var buffer = done[0];
      if (VelorineAudio.effects.get(id) !== effect) return;  // stopped meanwhile
      var late = (performance.now() - asked) / 1000 > VelorineAudio.lateAfter;
      if (!buffer || !VelorineAudio.running() || (late && !loop)) {
        VelorineAudio.effects.delete(id);
        return;
      }
      var n = VelorineAudio.connect(buffer, !!loop, pitch, pan, gain * VelorineAudio.effectsVolume);
      effect.source = n.source;
      effect.gain = n.gain;
      VelorineAudio.started.push({file: file, kind: 'effect', loop: !!loop});
      if (!loop) n.source.onended = function() {
        if (VelorineAudio.effects.get(id) === effect) VelorineAudio.effects.delete(id);
      };
    });
  },

  velorine_audio_stop__deps: ['$VelorineAudio'],
  velorine_audio_stop: function(id) {
    var e = VelorineAudio.effects.get(id);
    if (!e) return;
    VelorineAudio.effects.delete(id);
    if (e.source) VelorineAudio.stopSource(e.source);
  },

  velorine_audio_stop_all__deps: ['$VelorineAudio'],
  velorine_audio_stop_all: function() {
    VelorineAudio.effects.forEach(function(e) {
      if (e.source) VelorineAudio.stopSource(e.source);
    });
    VelorineAudio.effects.clear();
  },

  velorine_audio_effects_volume__deps: ['$VelorineAudio'],
  velorine_audio_effects_volume: function(volume) {
    VelorineAudio.effectsVolume = volume;
    VelorineAudio.effects.forEach(function(e) {
      if (e.gain) e.gain.gain.value = e.level * volume;
    });
  },

  velorine_audio_music__deps: ['$VelorineAudio'],
  velorine_audio_music: function(pathPtr, filePtr, loop) {
    var old = VelorineAudio.music;
    if (old && old.source) VelorineAudio.stopSource(old.source);
    var path = UTF8ToString(pathPtr);
    VelorineAudio.music = path ? {path: path, file: UTF8ToString(filePtr), loop: !!loop} : null;
    VelorineAudio.startMusic();
  },

  velorine_audio_music_volume__deps: ['$VelorineAudio'],
  velorine_audio_music_volume: function(volume) {
    VelorineAudio.musicVolume = volume;
    var m = VelorineAudio.music;
    if (m && m.gain) m.gain.gain.value = volume;
  },
});
