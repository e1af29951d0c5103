// The pack as the page holds it: files fetched once, by a read or by the prefetch of the
// whole pack, kept until the game has read them whole (the engine keeps what it needs).
mergeInto(LibraryManager.library, {
  // (Maps are made when the module starts: library objects are written out as source.)
  $VelorineFiles__postset: 'VelorineFiles.held = new Map(); VelorineFiles.pending = new Map();',
  $VelorineFiles: {
    held: null,          // path -> {status, bytes}
    pending: null,       // path -> Promise of that entry
    fetched: 0,          // bytes that came over the network
    listed: null,        // the pack's files when its list is known: others are not asked for
    // The entry for a path, fetched when it is not held; the promise settles, never rejects.
    get: function(path) {
      var held = VelorineFiles.held.get(path);
      if (held) return Promise.resolve(held);
      var pending = VelorineFiles.pending.get(path);
      if (pending) return pending;
      if (VelorineFiles.listed && !VelorineFiles.listed.has(path)) {
        held = {status: 1, bytes: null};
        VelorineFiles.held.set(path, held);
        return Promise.resolve(held);
      }
      pending = fetch(path).then(function(response) {
        if (!response.ok) return {status: response.status === 404 ? 1 : 2, bytes: null};
        return response.arrayBuffer().then(function(buffer) {
          VelorineFiles.fetched += buffer.byteLength;
          return {status: 0, bytes: new Uint8Array(buffer)};
        });
      }).catch(function() {
        return {status: 2, bytes: null};
      }).then(function(entry) {
        VelorineFiles.pending.delete(path);
        VelorineFiles.held.set(path, entry);
        return entry;
      });
      VelorineFiles.pending.set(path, pending);
      return pending;
    },
    // Fetches every file of the list a few at a time, behind what the game asks for.
    prefetch: function(paths) {
      var next = 0;
      function one() {
        if (next >= paths.length) return Promise.resolve();
        return VelorineFiles.get(paths[next++]).then(one);
      }
      for (var i = 0; i < 4; i++) one();
    },
  },

  velorine_files_read__deps: ['$VelorineFiles', 'malloc'],
  velorine_files_read: function(pathPtr, whole, dataPtr, sizePtr) {
    return Asyncify.handleSleep(function(wakeUp) {
      var path = UTF8ToString(pathPtr);
      function deliver(entry) {
        // A failure is remembered like a file: a missing picture is asked for once.
        if (entry.status === 0 && whole) VelorineFiles.held.delete(path);
        if (entry.status !== 0) return entry.status;
        var n = entry.bytes.length;
        var p = _malloc(Math.max(n, 1));
        HEAPU8.set(entry.bytes, p);
        HEAP32[dataPtr >> 2] = p;
        HEAP32[sizePtr >> 2] = n;
        return 0;
      }
      var held = VelorineFiles.held.get(path);
      if (held) {
        wakeUp(deliver(held));
        return;
      }
      VelorineFiles.get(path).then(function(entry) { wakeUp(deliver(entry)); });
    });
  },
});
