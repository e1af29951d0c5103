// Keeps the game on the device: the site's own files when the worker installs, the pack's as
// the page fetches them (and the ones it fetched before the worker took over, when it says so),
// so a second visit starts from here and a reload without a network plays. The build writes
// the versions in: a new site is a new worker, and a pack that did not change keeps its cache.
'use strict';
const SITE_CACHE = 'velorine-site-@SITE_VERSION@';
const PACK_CACHE = 'velorine-pack-@PACK_VERSION@';
const CORE = '@CORE_FILES@';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(SITE_CACHE).then((cache) => cache.addAll(CORE))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys.filter((k) =>
    k.startsWith('velorine-') && k !== SITE_CACHE && k !== PACK_CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Only the site's own files, by their path in the site: the page's address with ?hints or
// ?autoplay is still index.html.
function siteFile(request) {
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || request.method !== 'GET') return null;
  const scope = new URL(self.registration.scope).pathname;
  if (!url.pathname.startsWith(scope)) return null;
  let rel = url.pathname.slice(scope.length);
  if (request.mode === 'navigate' || rel === '') rel = 'index.html';
  return rel;
}

async function fromCacheOrNetwork(rel) {
  const pack = rel.startsWith('assets/');
  const cache = await caches.open(pack ? PACK_CACHE : SITE_CACHE);
  const hit = await cache.match(rel);
  if (hit) return hit;
  const response = await fetch(rel);
  // Only whole answers are kept; a missing file stays a 404 from the server.
  if (response.ok && response.status === 200 && (pack || CORE.includes(rel))) {
    await cache.put(rel, response.clone());
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const rel = siteFile(event.request);
  if (rel === null) return;
  event.respondWith(fromCacheOrNetwork(rel));
});

// The page names the pack files it holds from before the worker controlled it.
self.addEventListener('message', (event) => {
  const data = event.data || {};
  if (!Array.isArray(data.keep)) return;
  event.waitUntil(caches.open(PACK_CACHE).then(async (cache) => {
    for (const rel of data.keep) {
      if (typeof rel !== 'string' || !rel.startsWith('assets/') || rel.includes('..')) continue;
      if (await cache.match(rel)) continue;
      try {
        const response = await fetch(rel);
        if (response.ok && response.status === 200) await cache.put(rel, response);
      } catch (e) {
        // the network went: the page asks again for what it needs
      }
    }
  }));
});
