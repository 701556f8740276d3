// The page's data (built into index.js ahead of the runtime): the game's files come in packs,
// one for each scene of the build list (player/web/pack.py; its manifest, Module['fdPacks'], is
// built in just before this). The first pack (every scene file, the fonts, the first scene's
// assets) is fetched at once, beside the code, and the game starts when it is in; the others
// follow one after another once the game runs, in build order, and a scene load asks for the
// packs its scene needs first (Module['fdSceneReady'], through the scene switch's files-ready
// check) and waits for them. A pack that does not come is an error naming its files; the load
// then goes on without them, and the game reports each missing file where it reads it.
(function() {
  var manifest = Module['fdPacks'];
  var packs = manifest['packs'].map(function(p) {
    return { file: p['file'], bytes: p['bytes'], files: p['files'], state: 'idle', done: null };
  });
  var STALL_MS = 10000;
  var fsReady = false;
  var arrived = [];  // packs in before the file system is there

  function put(pack, data) {
    pack.files.forEach(function(entry) {
      var path = entry[0];
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
      FS.writeFile(path, new Uint8Array(data, entry[1], entry[2]));
    });
  }

  // The body, chunk by chunk, so that the watchdog sees it move.
  function readAll(response, alive) {
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    var reader = response.body.getReader(), chunks = [], got = 0;
    function next() {
      return reader.read().then(function(part) {
        alive();
        if (!part.done) {
          chunks.push(part.value);
          got += part.value.length;
          return next();
        }
        var out = new Uint8Array(got), at = 0;
        chunks.forEach(function(c) { out.set(c, at); at += c.length; });
        return out.buffer;
      });
    }
    return next();
  }

  function fetchPack(index) {
    var pack = packs[index];
    if (pack.done) return pack.done;
    pack.state = 'fetching';
    // A fetch that goes quiet (no byte for STALL_MS: the link is gone) is given up, never waited
    // on for ever.
    var controller = new AbortController(), timer = 0, stalled = false;
    function alive() {
      clearTimeout(timer);
      timer = setTimeout(function() { stalled = true; controller.abort(); }, STALL_MS);
    }
    alive();
    pack.done = fetch(pack.file, { signal: controller.signal })
      .then(function(response) {
        alive();
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return readAll(response, alive);
      })
      .then(function(data) {
        clearTimeout(timer);
        if (data.byteLength !== pack.bytes)
          throw new Error(data.byteLength + ' bytes where ' + pack.bytes + ' were built');
        if (fsReady) put(pack, data); else arrived.push([pack, data]);
        pack.state = 'done';
      })
      .catch(function(error) {
        clearTimeout(timer);
        if (stalled) error = new Error('nothing came for ' + STALL_MS / 1000 + ' s');
        pack.state = 'failed';
        var names = pack.files.map(function(entry) { return entry[0]; }).join(', ');
        var message = 'the page could not fetch ' + pack.file + ' (' + error.message + '): ' +
                      'these files are missing: ' + names;
        if (Module['printErr']) Module['printErr'](message); else console.error(message);
        if (index === 0 && Module['setStatus'])
          Module['setStatus']('The game could not load its files (' + pack.file + ', ' +
                              error.message + '). Reload the page to try again.');
      });
    return pack.done;
  }

  // The first pack starts now, beside the code; the runtime waits for it before main.
  var first = fetchPack(0);
  var pre = Module['preRun'] || [];
  Module['preRun'] = typeof pre === 'function' ? [pre] : pre;
  Module['preRun'].push(function() {
    fsReady = true;
    arrived.forEach(function(a) { put(a[0], a[1]); });
    arrived = [];
    if (packs[0].state === 'done') return;
    addRunDependency('fd-first-pack');
    first.then(function() {
      if (packs[0].state === 'done') removeRunDependency('fd-first-pack');
    });
  });

  // Once the game runs, the other packs in build order, one at a time (a scene's own ask starts
  // its packs at once, beside this).
  function rest(index) {
    if (index >= packs.length) return;
    fetchPack(index).then(function() { rest(index + 1); });
  }
  var post = Module['postRun'] || [];
  Module['postRun'] = typeof post === 'function' ? [post] : post;
  Module['postRun'].push(function() { rest(1); });

  // 1 when the packs the scene file needs are in (or have failed: the load goes on and the
  // game reports what is missing), 0 while they are on their way; an unknown file needs none.
  Module['fdSceneReady'] = function(file) {
    var needs = manifest['scenes'][file.slice(file.lastIndexOf('/') + 1)] || [];
    var ready = 1;
    needs.forEach(function(index) {
      var state = packs[index].state;
      if (state === 'done' || state === 'failed') return;
      ready = 0;
      fetchPack(index);
    });
    return ready;
  };
  Module['fdPackStates'] = function() {
    return packs.map(function(p) { return p.file + ':' + p.state; });
  };
})();
