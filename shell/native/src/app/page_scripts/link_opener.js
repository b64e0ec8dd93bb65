// Link-opening facility: a link meant for a new window (target "_blank", or clicked with Ctrl
// or Shift) opens with the system's handler instead of a second web view.
(function () {
  'use strict';
  const HANDLED = ['http:', 'https:', 'mailto:', 'tel:'];

  // SVG links carry animated strings where HTML links carry plain text.
  const text = (v) => (v && typeof v === 'object' ? v.baseVal : v);

  window.addEventListener('click', (ev) => {
    if (ev.defaultPrevented || ev.button !== 0 || ev.metaKey || ev.altKey) return;
    const a = ev.composedPath().find(
      (n) => n && typeof n.nodeName === 'string' && n.nodeName.toLowerCase() === 'a');
    if (!a) return;
    const href = text(a.href);
    if (!href) return;
    if (text(a.target) !== '_blank' && !ev.ctrlKey && !ev.shiftKey) return;
    let url;
    try {
      url = new URL(href, location.href);
    } catch (e) {
      return;
    }
    if (HANDLED.indexOf(url.protocol) < 0) return;
    ev.preventDefault();
    try {
      const pending = window.__pelmoraBridge.invoke('opener|open_url', { url: url.href });
      if (pending && typeof pending.catch === 'function') pending.catch(() => {});
    } catch (e) {}
  });
})();
