/* Zoom indicator of the shared web look: shows the browser's zoom level for a moment after
   the user zooms. Self-contained; include it with a plain script tag. */
(function () {
  'use strict';

  if (!window.matchMedia || !window.matchMedia('(pointer:fine)').matches) return;
  if (!(window.innerWidth > 900)) return;

  var LEVELS = [25, 33, 50, 63, 67, 75, 80, 85, 90, 100, 110, 115, 125, 150, 175, 200, 250, 300, 400, 500];
  var SHOW_MS = 1800;

  var CSS =
    '#zn-zoomhud{position:fixed;z-index:100000;top:calc(env(safe-area-inset-top,0px) + 14px);right:16px;' +
    'display:flex;align-items:center;gap:8px;padding:7px 12px 7px 10px;border-radius:999px;' +
    'background:rgba(24,24,24,.78);-webkit-backdrop-filter:saturate(180%) blur(16px);' +
    'backdrop-filter:saturate(180%) blur(16px);border:1px solid rgba(255,255,255,.12);color:#fff;' +
    'font-family:"Benzin","Helvetica Neue",Helvetica,Arial,sans-serif;font-size:11px;' +
    'letter-spacing:.08em;line-height:1.2;pointer-events:none;opacity:0;transform:translateY(-6px);' +
    'transition:opacity .3s cubic-bezier(.22,.61,.36,1),transform .3s cubic-bezier(.22,.61,.36,1)}' +
    '#zn-zoomhud.on{opacity:1;transform:none}' +
    '#zn-zoomhud i{display:block;width:6px;height:6px;border-radius:50%;background:#8567ab}' +
    '#zn-zoomhud small{font-family:system-ui,sans-serif;font-size:10px;letter-spacing:.02em;' +
    'color:rgba(255,255,255,.55);text-transform:none}' +
    '@media print{#zn-zoomhud{display:none}}';

  // The listed level nearest to the ratio; of two equally near ones 100 wins, else the smaller.
  function nearestLevel(percent) {
    var best = LEVELS[0];
    var bestDistance = Math.abs(percent - best);
    for (var k = 1; k < LEVELS.length; k++) {
      var level = LEVELS[k];
      var distance = Math.abs(percent - level);
      if (distance < bestDistance || (distance === bestDistance && level === 100)) {
        best = level;
        bestDistance = distance;
      }
    }
    return best;
  }

  function currentLevel() {
    return nearestLevel((window.outerWidth / window.innerWidth) * 100);
  }

  function setUp() {
    if (document.querySelector('.zn-zoomhud')) return;

    var style = document.createElement('style');
    style.textContent = CSS;
    document.head.appendChild(style);

    var pill = document.createElement('div');
    pill.className = 'zn-zoomhud';
    pill.id = 'zn-zoomhud';
    pill.setAttribute('aria-live', 'polite');
    var dot = document.createElement('i');
    var value = document.createElement('span');
    var word = document.createElement('small');
    pill.appendChild(dot);
    pill.appendChild(value);
    pill.appendChild(word);
    document.body.appendChild(pill);

    // A page that scales itself with CSS zoom on the root would scale the pill too.
    var rootZoom = parseFloat(getComputedStyle(document.documentElement).zoom);
    if (rootZoom > 0 && rootZoom !== 1) pill.style.zoom = String(1 / rootZoom);

    // The level at set-up is the starting point: the pill shows only after a change.
    var last = currentLevel();
    var timer = 0;
    window.addEventListener('resize', function () {
      var level = currentLevel();
      if (level === last) return;
      last = level;
      value.textContent = level + ' %';
      word.textContent = level === 100 ? 'Standard' : level < 100 ? 'kleiner' : 'größer';
      pill.classList.add('on');
      clearTimeout(timer);
      timer = setTimeout(function () {
        pill.classList.remove('on');
      }, SHOW_MS);
    });
  }

  if (document.body) setUp();
  else document.addEventListener('DOMContentLoaded', setUp);
})();
