// Timers over the host's one-shot `setTimeout`, which takes whole milliseconds, returns nothing
// and cannot be cancelled: each timer gets an id here, and a cleared timer's callback is simply
// not run when the host fires it.

const hostSetTimeout = globalThis.setTimeout;
const live = new Map();
let lastId = 0;

function delayOf(value) {
  const delay = Math.floor(Number(value));
  return Number.isFinite(delay) && delay > 0 ? delay : 0;
}

function schedule(callback, delay, args, repeat) {
  if (typeof callback !== 'function') {
    throw new TypeError('timer callback must be a function');
  }
  const id = ++lastId;
  const wait = delayOf(delay);
  const arm = () => {
    hostSetTimeout(() => {
      if (!live.has(id)) {
        return;
      }
      if (!repeat) {
        live.delete(id);
      }
      try {
        callback(...args);
      } finally {
        if (repeat && live.has(id)) {
          arm();
        }
      }
    }, wait);
  };
  live.set(id, true);
  arm();
  return id;
}

export function setTimeout(callback, delay, ...args) {
  return schedule(callback, delay, args, false);
}

export function setInterval(callback, delay, ...args) {
  return schedule(callback, delay, args, true);
}

export function clearTimeout(id) {
  live.delete(id);
}

export const clearInterval = clearTimeout;

// A promise that settles on a later turn of the host's event loop. Long work is split at these
// points, so that the window gets a turn between its pieces.
export function nextTurn() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
