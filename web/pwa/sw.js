// Answers the page's own files from a cache named after their contents, so the game starts
// offline after one visit and a new build takes over as a whole. Every other request (the API,
// other origins) goes to the network exactly as if this worker were not there.
const CACHE = 'lockstep-@VERSION@';
const FILES = @FILES@;
const OWN = new Set(FILES.map((file) => new URL(file, self.location).href));
const PAGE = new URL('lockstep.html', self.location).href;
const FOLDER = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
    // Revalidating keeps a stale HTTP cache entry of an older build out of this build's cache; an
    // unchanged file comes back as a 304 and costs no second download.
    const requests = FILES.map((file) => new Request(file, { cache: 'no-cache' }));
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
});

// Runs once no tab of the old build is left, so no page ever mixes files of two builds.
self.addEventListener('activate', (event) => {
    const old = (name) => name.startsWith('lockstep-') && name !== CACHE;
    const drop = (names) => Promise.all(names.filter(old).map((name) => caches.delete(name)));
    event.waitUntil(caches.keys().then(drop));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') return;
    const url = new URL(event.request.url);
    url.search = '';
    url.hash = '';
    // The folder opens the page too, as a server's index would, bookmarked or typed.
    const key = url.href === FOLDER ? PAGE : url.href;
    if (!OWN.has(key)) return;
    event.respondWith(
        caches.match(key, { cacheName: CACHE }).then((hit) => hit || fetch(event.request)),
    );
});
