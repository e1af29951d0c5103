// The page around the canvas: its loop (a turn of the host per animation frame), the Back
// button, sound after the first gesture, the prefetch of the pack in play order once the title
// shows (and the service worker told what it should keep), the page that says the game has
// ended, the autoplay's lines, and what the browser test reads on window.velorine. The loading,
// failure and waiting pages are index.html's own.
mergeInto(LibraryManager.library, {
  $VelorinePage__deps: ['$VelorineAudio'],
  $VelorinePage: {
    // Calls an export that may wait (for a file, for a frame); a promise of what it returns.
    call: function(name, args) {
      var result = Module['_' + name].apply(null, args || []);
      return Asyncify.currData ? Asyncify.whenDone() : Promise.resolve(result);
    },
    play: function() {
      var page = window.velorine;
      VelorinePage.call('velorine_web_open').then(function(host) {
        if (!host) {
          page.fail('The game cannot draw in this browser: its WebGL does not run the game. ' +
            'Turn on hardware acceleration in its settings, or open the game in another browser.');
          return;
        }
        VelorinePage.listen(host);
        // The last turns' lengths in ms (input, game steps and the picture), for the figures.
        page.turnMs = [];
        page.turnAt = [];
        var busy = false, again = false, next = 0;
        function turn() {
          next = 0;
          busy = true;
          var start = performance.now();
          page.turnAt.push(start);
          if (page.turnAt.length > 240) page.turnAt.shift();
          VelorinePage.call('velorine_web_turn', [host]).then(function(going) {
            busy = false;
            page.turnMs.push(performance.now() - start);
            if (page.turnMs.length > 240) page.turnMs.shift();
            if (!going) {
              VelorinePage.call('velorine_web_close', [host]);
              VelorinePage.ended();
            } else if (again) {
              again = false;
              setTimeout(turn, 0);
            } else {
              next = requestAnimationFrame(turn);
            }
          });
        }
        // A hidden page gets no animation frames: one more turn tells the game it went to the
        // background now, not when it is shown again.
        document.addEventListener('visibilitychange', function() {
          if (!document.hidden) return;
          setTimeout(function() {
            if (busy) {
              again = true;
            } else if (next) {
              cancelAnimationFrame(next);
              turn();
            }
          }, 0);
        });
        next = requestAnimationFrame(turn);
      });
    },
    listen: function(host) {
      var page = window.velorine;
      // Back goes to the game: an entry of our own sits on the history, put back after each use.
      history.pushState({velorine: true}, '');
      window.addEventListener('popstate', function() {
        if (page.ended) return;
        history.pushState({velorine: true}, '');
        Module['_velorine_web_back'](host);
      });
      // Browsers let sound start only from a gesture.
      ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function(t) {
        document.addEventListener(t, VelorineAudio.unlock, {capture: true, passive: true});
      });
      VelorineAudio.ctx();
      VelorineAudio.onWarning = page.warn;
      // For the tests: the game draws nothing while its context is gone.
      var canvas = document.getElementById('canvas');
      canvas.addEventListener('webglcontextlost', function() { page.contextLost = true; });
      canvas.addEventListener('webglcontextrestored', function() { page.contextLost = false; });
    },
    // The service worker keeps what the page fetches while it is in charge; the files fetched
    // before it took over (the title's, on a first visit) it is told of.
    keepOffline: function() {
      var worker = navigator.serviceWorker && navigator.serviceWorker.controller;
      if (!worker) return;
      worker.postMessage({keep: Array.from(VelorineFiles.arrived)});
    },
    ended: function() {
      window.velorine.ended = true;
      if (VelorineAudio.context) VelorineAudio.context.suspend();
      document.getElementById('canvas').hidden = true;
      document.getElementById('ended').hidden = false;
    },
  },

  // The test API's live answers, read from inside the module once it has started.
  velorine_page_run__deps: ['$VelorinePage', '$VelorineFiles', '$VelorineAudio'],
  velorine_page_run: function() {
    var page = window.velorine;
    Object.defineProperty(page, 'audioState', {get: function() {
      return VelorineAudio.context ? VelorineAudio.context.state : 'none';
    }});
    Object.defineProperty(page, 'sounds', {get: function() { return VelorineAudio.started.slice(); }});
    Object.defineProperty(page, 'fetched', {get: function() { return VelorineFiles.fetched; }});
    Object.defineProperty(page, 'waitingFor', {get: function() {
      return Array.from(VelorineFiles.waiting.keys());
    }});
    // How much of the pack has come, for the offline checks.
    Object.defineProperty(page, 'pack', {get: function() {
      var order = VelorineFiles.order || [];
      return {held: order.filter(function(p) { return VelorineFiles.arrived.has(p); }).length,
              total: order.length};
    }});
    // The design is stretched onto the whole canvas, which fills the page.
    Object.defineProperty(page, 'view', {get: function() {
      return {x: 0, y: 0, width: window.innerWidth, height: window.innerHeight};
    }});
    page.state = function() {
      var unlocked = [];
      for (var level = 0; level < 25; level++) unlocked.push(Module['_velorine_web_video_unlocked'](level));
      return {LVLVIDCHK: unlocked};
    };
    VelorineFiles.onWait = page.showWaiting;
    // The pack's list first: a file it does not have is missing without a request (and the
    // browser's error line for it). Then, after main() has returned, the page's own loop.
    var list = page.siteList.then(function(site) {
      if (site) return site.pack.map(function(f) { return f[0]; });
      return fetch('assets/files.txt').then(function(r) { return r.ok ? r.text() : null; }, function() {
        return null;
      }).then(function(text) {
        return text === null ? null : text.split('\n').filter(function(f) { return f; }).map(
            function(f) { return 'assets/' + f; });
      });
    });
    list.then(function(paths) {
      if (paths) {
        VelorineFiles.order = paths;
        VelorineFiles.listed = new Set(paths);
      }
      if (new URLSearchParams(location.search).has('autoplay'))
        VelorinePage.call('velorine_web_autoplay');
      else
        VelorinePage.play();
    });
  },

  velorine_page_ready__deps: ['$VelorineFiles', '$VelorinePage'],
  velorine_page_ready: function() {
    var page = window.velorine;
    page.readyAt = page.firstFrameAt = performance.now();
    page.downloadBeforeReady = performance.getEntriesByType('resource').concat(
        performance.getEntriesByType('navigation')).reduce(function(sum, r) {
      return sum + (r.transferSize || 0);
    }, 0);
    page.ready = true;
    page.shown();
    // The rest of the pack comes in behind the game, so later screens need not wait for it.
    if (VelorineFiles.order) VelorineFiles.prefetch(VelorineFiles.order, VelorinePage.keepOffline);
    if (navigator.serviceWorker) {
      navigator.serviceWorker.addEventListener('controllerchange', VelorinePage.keepOffline);
    }
    VelorinePage.keepOffline();
  },

  velorine_page_drawn: function() {
    window.velorine.drawn = (window.velorine.drawn || 0) + 1;
  },

  velorine_page_frame: function(frames, seconds, scenePtr, fullScreenPtr, sourcePtr, banner) {
    var page = window.velorine;
    page.frames = frames;
    page.time = seconds;
    var scene = UTF8ToString(scenePtr);
    if (scene !== page.scene) {
      page.scene = scene;
      page.scenes.push(scene);
    }
    var showing = UTF8ToString(fullScreenPtr);
    page.ads = {showing: showing || null, source: UTF8ToString(sourcePtr) || null, banner: !!banner};
  },

  velorine_page_store_write: function(keyPtr) {
    window.velorine.storeWrites.push(UTF8ToString(keyPtr));
  },

  velorine_page_param__deps: ['malloc'],
  velorine_page_param: function(namePtr) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(namePtr));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var p = _malloc(size);
    stringToUTF8(value, p, size);
    return p;
  },

  velorine_page_hidden__deps: ['$VelorineAudio'],
  velorine_page_hidden: function(hidden) {
    VelorineAudio.setHidden(!!hidden);
  },

  velorine_page_autoplay_line: function(linePtr, level) {
    var line = UTF8ToString(linePtr);
    var a = window.velorine.autoplay;
    if (level) {
      a.levels.push(line);
      a.completed = a.levels.length;
    }
    var log = document.getElementById('autoplay');
    log.hidden = false;
    log.textContent += line + '\n';
    log.scrollTop = log.scrollHeight;
  },

  velorine_page_autoplay_end: function(completed, total) {
    var a = window.velorine.autoplay;
    a.completed = completed;
    a.total = total;
    a.finished = true;
  },

  velorine_page_next_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      requestAnimationFrame(function() { wakeUp(); });
    });
  },
});
