// The pack as the page holds it: every file fetched once, by a read or by the prefetch of the
// pack in play order, and kept for the session, so a screen seen before never waits again. A
// file that could not be fetched is not remembered as gone: a read that needs it tries again,
// less and less often, until it comes (or the server says it has no such file), and the
// browser's word that it is online again tries every such file at once. While a read waits the
// page is told, so the player sees that the game waits, and why.
mergeInto(LibraryManager.library, {
  // (Maps are made when the module starts: library objects are written out as source.)
  $VelorineFiles__postset: 'VelorineFiles.start();',
  $VelorineFiles: {
    held: null,      // path -> {status: 0 with bytes, or 1 for a file the server does not have}
    pending: null,   // path -> Promise of an attempt under way
    failed: null,    // path -> {attempts, at}: the last attempt found no network (or a server error)
    waiting: null,   // path -> {since, wakeUps}: reads waiting for the file
    fetched: 0,      // bytes that came over the network (or the cache)
    arrived: null,   // the paths that came (a sound's bytes go once it is decoded; not its path)
    listed: null,    // the pack's files when its list is known: others are not asked for
    order: null,     // the same in play order
    onWait: null,    // the page's call-back: (state) with state 'idle', 'waiting' or 'network'
    state: 'idle',
    // Seconds between attempts at a file a read waits for: doubling, at most the last.
    backoff: [0.5, 1, 2, 4, 8],
    // A file asked for this many times with a server error is given up until asked again.
    serverErrorAttempts: 4,

    start: function() {
      VelorineFiles.held = new Map();
      VelorineFiles.pending = new Map();
      VelorineFiles.failed = new Map();
      VelorineFiles.waiting = new Map();
      VelorineFiles.arrived = new Set();
      if (typeof window !== 'undefined') {
        window.addEventListener('online', function() { VelorineFiles.retryAll(); });
        window.addEventListener('offline', function() { VelorineFiles.tell(); });
      }
    },

    // One attempt at a path; settles with {status: 0|1} or {status: 2, server: bool}.
    attempt: function(path) {
      var pending = VelorineFiles.pending.get(path);
      if (pending) return pending;
      var early = Module['takeEarlyFetch'] && Module['takeEarlyFetch'](path);
      pending = (early || fetch(path)).then(function(response) {
        if (response.status === 404) return {status: 1};
        if (!response.ok) return {status: 2, server: true};
        return response.arrayBuffer().then(function(buffer) {
          VelorineFiles.fetched += buffer.byteLength;
          return {status: 0, bytes: new Uint8Array(buffer)};
        });
      }).catch(function() {
        return {status: 2, server: false};
      }).then(function(entry) {
        VelorineFiles.pending.delete(path);
        if (entry.status === 2) {
          var f = VelorineFiles.failed.get(path) || {attempts: 0, serverErrors: 0};
          f.attempts++;
          if (entry.server) f.serverErrors++;
          f.at = performance.now();
          VelorineFiles.failed.set(path, f);
        } else {
          VelorineFiles.failed.delete(path);
          VelorineFiles.held.set(path, entry);
          if (entry.status === 0) VelorineFiles.arrived.add(path);
        }
        VelorineFiles.tell();
        return entry;
      });
      VelorineFiles.pending.set(path, pending);
      return pending;
    },

    // A file the game does not stand still for (a sound): waited for the same way, unseen.
    get: function(path) {
      return VelorineFiles.need(path, true);
    },

    // The file for a read: held, or fetched, tried again while the network is away. Settles
    // with status 0 (bytes), 1 (no such file) or 2 (the server kept failing), never rejects.
    need: function(path, quiet) {
      var held = VelorineFiles.held.get(path);
      if (held) return Promise.resolve(held);
      if (VelorineFiles.listed && !VelorineFiles.listed.has(path)) {
        held = {status: 1};
        VelorineFiles.held.set(path, held);
        return Promise.resolve(held);
      }
      return new Promise(function(resolve) {
        var wait = {since: performance.now(), wake: null, quiet: !!quiet};
        VelorineFiles.waiting.set(path, wait);
        var tries = 0;
        function done(entry) {
          VelorineFiles.waiting.delete(path);
          VelorineFiles.tell();
          resolve(entry);
        }
        function again() {
          wait.wake = null;
          VelorineFiles.attempt(path).then(function(entry) {
            if (entry.status !== 2) return done(entry);
            var f = VelorineFiles.failed.get(path);
            // A server that answers with errors is not waited for for ever; an absent network is.
            if (entry.server && f && f.serverErrors >= VelorineFiles.serverErrorAttempts) {
              f.serverErrors = 0;
              return done(entry);
            }
            var b = VelorineFiles.backoff;
            var timer = setTimeout(again, 1000 * b[Math.min(tries++, b.length - 1)]);
            wait.wake = function() {
              clearTimeout(timer);
              again();
            };
          });
        }
        again();
        // The waiting indicator comes only if the file is slow.
        setTimeout(function() { VelorineFiles.tell(); }, 300);
        setTimeout(function() { VelorineFiles.tell(); }, 3000);
      });
    },

    // The browser is online again: waiting reads try at once, and so does every failed file.
    retryAll: function() {
      VelorineFiles.waiting.forEach(function(wait) { if (wait.wake) wait.wake(); });
      VelorineFiles.failed.forEach(function(f, path) {
        if (!VelorineFiles.waiting.has(path)) VelorineFiles.attempt(path);
      });
    },

    // Tells the page whether a read is waiting, and whether for long or without a network.
    tell: function() {
      var state = 'idle', now = performance.now();
      VelorineFiles.waiting.forEach(function(wait, path) {
        if (wait.quiet) return;
        var slow = now - wait.since;
        var offline = VelorineFiles.failed.has(path) || navigator.onLine === false;
        if (slow >= 3000 || (offline && slow >= 300)) state = 'network';
        else if (slow >= 300 && state === 'idle') state = 'waiting';
      });
      if (state === VelorineFiles.state) return;
      VelorineFiles.state = state;
      if (VelorineFiles.onWait) VelorineFiles.onWait(state);
    },

    // Fetches the files in the order given, three at a time, behind the game; one that fails
    // waits for the network to come back (or to be needed).
    prefetch: function(paths, done) {
      var next = 0, side = 3, running = side;
      function one() {
        while (next < paths.length && VelorineFiles.held.has(paths[next])) next++;
        if (next >= paths.length) {
          if (--running === 0 && done) done();
          return;
        }
        VelorineFiles.attempt(paths[next++]).then(one);
      }
      for (var i = 0; i < side; i++) one();
    },
  },

  velorine_files_read__deps: ['$VelorineFiles', 'malloc'],
  velorine_files_read: function(pathPtr, whole, want, refuseAbove, dataPtr, countPtr, sizePtr) {
    return Asyncify.handleSleep(function(wakeUp) {
      var path = UTF8ToString(pathPtr);
      function deliver(entry) {
        if (entry.status !== 0) return entry.status;
        // Only what was asked for reaches the game's memory (a look at a file's head needs
        // only its first bytes; the whole file stays held), and of a runaway file none.
        var size = entry.bytes.length;
        var n = size > refuseAbove ? 0 : Math.min(size, want);
        var p = _malloc(Math.max(n, 1));
        HEAPU8.set(entry.bytes.subarray(0, n), p);
        HEAP32[dataPtr >> 2] = p;
        HEAP32[countPtr >> 2] = n;
        HEAPF64[sizePtr >> 3] = size;
        return 0;
      }
      var held = VelorineFiles.held.get(path);
      if (held) {
        wakeUp(deliver(held));
        return;
      }
      VelorineFiles.need(path).then(function(entry) { wakeUp(deliver(entry)); });
    });
  },
});
