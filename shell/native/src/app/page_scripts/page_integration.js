// Windows-Zusatz: run by the web view at the creation of every document of the main window,
// before the page's own scripts. External links go to the default browser, backend calls go
// through the shell, and a page written for the browser gets the desktop look and wording.
(function () {
  'use strict';
  if (window.__pelmoraWin) return;
  window.__pelmoraWin = 1;

  const QF = '@PELMORA_BACKEND_ORIGIN@';
  const SITE = 'https://zanthiro.example/';

  // The bridge is looked up at each call: without it the call throws there, not at start.
  const inv = (cmd, args) => window.__pelmoraBridge.invoke(cmd, args);

  const ext = (u) => {
    let p;
    try {
      p = new URL(u, location.href);
    } catch (e) {
      return null;
    }
    const web = p.protocol === 'http:' || p.protocol === 'https:';
    return web && !/(^|\.)localhost$/.test(p.hostname) ? p.href : null;
  };

  // Fire and forget: whether the browser opened is nobody's business here.
  const openExt = (u) => {
    try {
      inv('opener|open_url', { url: u });
    } catch (e) {}
  };

  const pageOpen = window.open;
  window.open = function (u) {
    const e = ext(u);
    if (e !== null) {
      openExt(e);
      return null;
    }
    return pageOpen.apply(window, arguments);
  };

  // First capture listener of the document: it runs before any of the page's own.
  document.addEventListener('click', (ev) => {
    const t = ev.target;
    if (!t || typeof t.closest !== 'function' || t.closest('.znl')) return;
    const a = t.closest('a[href]');
    if (!a) return;
    const e = ext(a.getAttribute('href'));
    if (e !== null && !a.hasAttribute('download')) {
      ev.preventDefault();
      openExt(e);
    }
  }, true);

  const toResponse = (r) => {
    const bin = atob(r.body);
    const bytes = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
    const empty = r.status === 204 || r.status === 205 || r.status === 304;
    return new Response(empty ? null : bytes, { status: r.status, headers: r.headers });
  };

  const pageFetch = window.fetch;
  window.fetch = function (input, init) {
    try {
      const s = typeof input === 'string' ? input
        : input && typeof input === 'object' && input.url ? input.url : String(input);
      const p = new URL(s, location.href);
      if (p.origin === location.origin && /^\/(api|\.netlify)\//.test(p.pathname)) {
        const o = init || {};
        const method = (o.method || input.method || 'GET').toUpperCase();
        const body = typeof o.body === 'string' ? o.body : null;
        const headers = {};
        try {
          for (const [k, v] of new Headers(o.headers)) headers[k] = v;
        } catch (e) {}
        const url = QF + p.pathname + p.search;
        return inv('qf_fetch', { url, method, body, headers }).then(toResponse);
      }
    } catch (e) {}
    return pageFetch.apply(this, arguments);
  };

  const desktop = () => {
    const head = document.head;
    if (!head) return;
    const css = document.createElement('style');
    css.textContent = [
      '.back,.zn-back,.zn-wa{display:none!important}',
      'body{padding:0!important;background:#1C1C1E!important;background-image:none!important;' +
        'display:block!important;min-height:100vh}',
      '.win{width:100%!important;max-width:none!important;min-height:100vh;' +
        'border-radius:0!important;box-shadow:none!important}',
      '.tb .l{display:none!important}',
      '.win{display:flex!important;flex-direction:column}',
      '.win>.body{flex:1}',
      '.znl{cursor:pointer;display:inline-block;perspective:700px;line-height:0;vertical-align:middle}',
      '.znl .flip{display:grid;place-items:center start;transform-style:preserve-3d}',
      '.znl .face{grid-area:1/1;width:auto!important;max-width:none!important}',
      '.znl .face.mark{justify-self:center;opacity:0}',
      '.znl.zn-spin .flip{animation:znspin .85s linear forwards}',
      '.znl.zn-spin .word{animation:znhideA .85s linear forwards}',
      '.znl.zn-spin .mark{animation:znshowA .85s linear forwards}',
      '.znl.zn-unspin .flip{animation:znspinBack .85s linear forwards}',
      '.znl.zn-unspin .word{animation:znshowB .85s linear forwards}',
      '.znl.zn-unspin .mark{animation:znhideB .85s linear forwards}',
      '@keyframes znspin{from{transform:rotateY(0)}to{transform:rotateY(360deg)}}',
      '@keyframes znspinBack{from{transform:rotateY(360deg)}to{transform:rotateY(0)}}',
      '@keyframes znhideA{0%,24.9%{opacity:1}25%,100%{opacity:0}}',
      '@keyframes znshowA{0%,24.9%{opacity:0}25%,100%{opacity:1}}',
      '@keyframes znhideB{0%,74.9%{opacity:1}75%,100%{opacity:0}}',
      '@keyframes znshowB{0%,74.9%{opacity:0}75%,100%{opacity:1}}',
    ].join('\n');
    head.appendChild(css);

    document.querySelectorAll('.chip.b').forEach((c) => {
      if (c.textContent.indexOf('Webversion') >= 0) c.textContent = 'Windows \u00b7 1.0.0';
    });

    const body = document.body;
    if (!body) return;

    // The browser edition's wording, rewritten for Windows; order matters.
    const rules = [
      [/Version 1\.0(\.[01])?(?![.\d])/g, 'Version 1.0.0'],
      [/(Version [0-9.]+) \u00b7 (Web|Browser)\b/g, '$1 \u00b7 Windows'],
      [/Webversion[.:]\s*/g, ''],
      [/ Die Mac-App [^.]*\./g, ''],
      [/in (diesem|deinem) Browser/g, 'auf diesem PC'],
      [/ im Browser/g, ' in der App'],
      [/ \(Internet oder Browser blockiert die Anfrage\)/g, ' (bitte Internet pr\u00fcfen)'],
      [/ und Chrome oder Safari nutzen/g, ''],
      [/\u00b7 Windows \u00b7 macOS/g, '\u00b7 Windows'],
      [/\u00b7 macOS \u00b7 Windows/g, '\u00b7 Windows'],
      [/^(\s*)(Web|Browser|macOS) \u00b7 (\d+\.\d+(\.\d+)?)(\s*)$/, '$1Windows \u00b7 1.0.0$5'],
      [/Browser-Version/g, 'Windows-Version'],
      [/\s*[^.!?\n]*Mac-App[^.!?\n]*[.!?]/g, ''],
    ];
    const fix = (n) => {
      const walk = document.createTreeWalker(n, NodeFilter.SHOW_TEXT);
      for (let t = walk.nextNode(); t; t = walk.nextNode()) {
        const v = t.nodeValue;
        const f = rules.reduce((s, [re, to]) => s.replace(re, to), v);
        if (f !== v) t.nodeValue = f;
      }
    };
    fix(body);
    // Rewriting a text node's value is no child-list change, so this never sees its own work.
    new MutationObserver((records) => {
      for (const r of records) {
        for (const a of r.addedNodes) {
          if (a.nodeType === 1) fix(a);
          else if (a.nodeType === 3 && a.parentNode) fix(a.parentNode);
        }
      }
    }).observe(body, { childList: true, subtree: true });

    const important = (el, props) => {
      for (const k in props) el.style.setProperty(k, props[k], 'important');
    };
    // Browser pages draw a small window of their own, with traffic-light dots; undo it.
    const chrome = () => {
      try {
        const dots = [...body.querySelectorAll('*')].filter(
          (e) => getComputedStyle(e).backgroundColor === 'rgb(255, 95, 87)' && e.offsetWidth <= 16);
        for (const d of dots) {
          const p = d.parentElement;
          if (p && p.children.length <= 4) important(p, { display: 'none' });
          for (let e = d; e && e !== body; e = e.parentElement) {
            const cs = getComputedStyle(e);
            const framed = parseFloat(cs.borderTopLeftRadius) > 0 || cs.boxShadow !== 'none';
            if (framed && e.offsetWidth > 500) {
              important(e, { 'border-radius': '0', 'box-shadow': 'none', 'max-width': 'none',
                width: '100%', margin: '0' });
            }
          }
        }
        important(body, { padding: '0', margin: '0' });
      } catch (e) {}
    };
    chrome();
    setTimeout(chrome, 600);

    document.addEventListener('click', (ev) => {
      const t = ev.target;
      if (t && typeof t.closest === 'function' && t.closest('.znl')) {
        ev.preventDefault();
        ev.stopPropagation();
        openExt(SITE);
      }
    }, true);

    document.addEventListener('play', (ev) => {
      const t = ev.target;
      if (!(t instanceof HTMLMediaElement)) return;
      document.querySelectorAll('audio,video').forEach((m) => {
        if (m !== t && !m.paused) m.pause();
      });
    }, true);

    const isWordMark = (img) => {
      if (img.closest('.znl,.f,footer')) return false;
      const r = img.getBoundingClientRect();
      const src = img.getAttribute('src') || '';
      return r.height > 0 && r.top < 140 && (src.indexOf('logo-word-white') >= 0 ||
        (src.indexOf('data:image') === 0 && r.width > 3.5 * r.height));
    };
    const logoSpin = () => {
      if (document.querySelector('.znl')) return;
      const img = [...document.images].find(isWordMark);
      if (!img) return;
      const h = img.getBoundingClientRect().height || 14;
      const src = img.getAttribute('src') || '';
      const wrap = document.createElement('span');
      wrap.className = 'znl';
      const flip = document.createElement('span');
      flip.className = 'flip';
      const mark = document.createElement('img');
      mark.className = 'face mark';
      mark.alt = '';
      mark.style.height = 0.72 * h + 'px';
      mark.src = src.indexOf('logo-word-white') >= 0
        ? src.replace('logo-word-white', 'logo-mark-white') : '/assets/logo-mark-white.png';
      img.replaceWith(wrap);
      img.classList.add('face', 'word');
      img.style.height = h + 'px';
      flip.append(img, mark);
      wrap.appendChild(flip);
      wrap.addEventListener('mouseenter', () => {
        wrap.classList.remove('zn-unspin');
        wrap.classList.add('zn-spin');
      });
      wrap.addEventListener('mouseleave', () => {
        if (!wrap.classList.contains('zn-spin')) return;
        wrap.classList.remove('zn-spin');
        void wrap.offsetWidth; // restart the turn back from its first frame
        wrap.classList.add('zn-unspin');
      });
    };
    logoSpin();
    setTimeout(logoSpin, 800);
    setTimeout(logoSpin, 2500);
    document.addEventListener('click', () => setTimeout(logoSpin, 300));
  };

  const start = () => {
    if (!window.__pelmoraCanvasApp) desktop();
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
