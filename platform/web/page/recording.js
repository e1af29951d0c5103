// Recording the session in the page: index.html?record keeps every input that reaches the game
// as a recording that `velorine sim --script FILE` replays, writes the event log on the console,
// and offers the file through a small "Save recording" button, and again beside the message when
// the page meets an error it did not expect. The game hands over each line as it is recorded,
// so the file can still be saved after the game itself has stopped.
(function () {
  'use strict';
  if (!new URLSearchParams(location.search).has('record')) return;

  var lines = [];
  var frame = 0;

  function text() {
    return lines.join('') + 'end ' + frame + '\n';
  }

  function fileName() {
    var d = new Date();
    function two(n) { return (n < 10 ? '0' : '') + n; }
    return 'velorine-recording-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) +
      '-' + two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.txt';
  }

  function save() {
    var url = URL.createObjectURL(new Blob([text()], { type: 'text/plain' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = fileName();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
    window.velorineRecording.saved += 1;
  }

  // A finger-sized button; its touches and clicks stay its own, never the game's.
  function button(label) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.className = 'velorine-record-save';
    ['touchstart', 'touchend', 'mousedown', 'mouseup', 'pointerdown', 'pointerup'].forEach(function (t) {
      b.addEventListener(t, function (e) { e.stopPropagation(); }, { passive: true });
    });
    b.addEventListener('click', function (e) {
      e.stopPropagation();
      save();
    });
    return b;
  }

  var style = document.createElement('style');
  style.textContent =
    '.velorine-record-save { position: fixed; right: 8px; top: 8px; z-index: 20; min-width: 48px;' +
    ' min-height: 48px; padding: .5em .9em; font: 600 14px/1.2 system-ui, sans-serif;' +
    ' border: 0; border-radius: 24px; background: rgba(224, 69, 123, .85); color: #fff;' +
    ' touch-action: manipulation; }' +
    '.velorine-record-error { position: fixed; left: 8px; right: 8px; bottom: 8px; z-index: 21;' +
    ' display: flex; gap: 12px; align-items: center; padding: 12px; border-radius: 12px;' +
    ' background: #fff; color: #222; font: 14px/1.4 system-ui, sans-serif; }' +
    '.velorine-record-error p { flex: 1; margin: 0; }' +
    '.velorine-record-error .velorine-record-save { position: static; }';

  function offerAfterError(message) {
    if (document.querySelector('.velorine-record-error')) return;
    var box = document.createElement('div');
    box.className = 'velorine-record-error';
    box.setAttribute('role', 'alert');
    var p = document.createElement('p');
    p.textContent = 'Something went wrong: ' + message +
      '. Save the recording of this session and send it with your report.';
    box.appendChild(p);
    box.appendChild(button('Save recording'));
    document.body.appendChild(box);
    window.velorineRecording.errors.push(message);
  }

  window.velorineRecording = {
    // From the game: the header first, then one line per input, each ending in a newline.
    line: function (l) { lines.push(l); },
    frame: function (f) { frame = f; },
    text: text,
    save: save,
    saved: 0,
    errors: [],
  };

  window.addEventListener('error', function (e) {
    offerAfterError(e.message || String(e.error || 'an error'));
  });
  window.addEventListener('unhandledrejection', function (e) {
    offerAfterError(String((e.reason && e.reason.message) || e.reason || 'an error'));
  });
  function start() {
    document.head.appendChild(style);
    document.body.appendChild(button('Save recording'));
  }
  if (document.body) start();
  else document.addEventListener('DOMContentLoaded', start);
})();
