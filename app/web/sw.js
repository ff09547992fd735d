// Keeps the page's files on the phone, so that a start without network still opens the game
// (which then shows that it is not connected) instead of the browser's offline page.
//
// The page itself is asked of the network first, so a new build shows at the next start, and
// taken from here only when the network fails. The program's files carry their content hash in
// their names and never change: they come from here, and from the network only the first time.
// The storage service's requests are never touched.
const BUILD = @FARM_BUILD@;
const CACHE = "farm-" + BUILD.version;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => cache.addAll(BUILD.files))
                      .then(() => self.skipWaiting()));
});

// The new build's worker takes over at once and drops what earlier builds kept.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((name) => name.startsWith("farm-") &&
                                                                          name !== CACHE)
                                                       .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

function isHashed(path) {
  return /\.[0-9a-f]{8,64}\.[a-z]+$/.test(path);
}

async function fromNetworkKept(request) {
  const answer = await fetch(request);
  if (answer.ok) {
    const copy = answer.clone();
    caches.open(CACHE).then((cache) => cache.put(request, copy));
  }
  return answer;
}

async function networkFirst(request) {
  try {
    return await fromNetworkKept(request);
  } catch (failure) {
    const kept = (await caches.match(request, {ignoreSearch: true})) ||
                 (request.mode === "navigate" ? await caches.match("./") : undefined);
    if (kept) return kept;
    throw failure;
  }
}

async function keptFirst(request) {
  return (await caches.match(request)) || fromNetworkKept(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin ||
      url.pathname.startsWith("/api/")) {
    return;
  }
  event.respondWith(isHashed(url.pathname) ? keptFirst(request) : networkFirst(request));
});
