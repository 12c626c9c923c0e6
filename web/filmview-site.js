// Hosted as the site folder (build-web/site/), the page is an app that can be installed and
// works offline: its service worker keeps the page and its icons. The single file has no
// manifest and registers nothing, so that it runs from file:// and from mail as it is.
'use strict';

(function keepOffline() {
  if (!document.querySelector('link[rel=manifest]') || !('serviceWorker' in navigator)) return;
  if (!/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('filmview: no offline copy: ' + error));
})();
