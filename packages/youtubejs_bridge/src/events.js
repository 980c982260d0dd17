// EventTarget, Event and CustomEvent: the library's event emitters are built on them.

export class Event {
  constructor(type, init = {}) {
    this.type = String(type);
    this.bubbles = Boolean(init.bubbles);
    this.cancelable = Boolean(init.cancelable);
    this.defaultPrevented = false;
    this.target = null;
    this.currentTarget = null;
    this.timeStamp = Date.now();
  }

  preventDefault() {
    if (this.cancelable) this.defaultPrevented = true;
  }

  stopPropagation() {}

  stopImmediatePropagation() {
    this.immediateStopped = true;
  }
}

export class CustomEvent extends Event {
  constructor(type, init = {}) {
    super(type, init);
    this.detail = init.detail === undefined ? null : init.detail;
  }
}

export class EventTarget {
  #listeners = new Map();

  addEventListener(type, listener, options) {
    if (!listener) return;
    const once = typeof options === 'object' && options !== null && Boolean(options.once);
    const list = this.#listeners.get(type) || [];
    if (!list.some((entry) => entry.listener === listener)) {
      list.push({ listener, once });
    }
    this.#listeners.set(type, list);
  }

  removeEventListener(type, listener) {
    const list = this.#listeners.get(type);
    if (list) {
      this.#listeners.set(type, list.filter((entry) => entry.listener !== listener));
    }
  }

  dispatchEvent(event) {
    event.target = this;
    event.currentTarget = this;
    for (const entry of [...(this.#listeners.get(event.type) || [])]) {
      if (entry.once) this.removeEventListener(event.type, entry.listener);
      if (typeof entry.listener === 'function') {
        entry.listener.call(this, event);
      } else if (typeof entry.listener.handleEvent === 'function') {
        entry.listener.handleEvent(event);
      }
      if (event.immediateStopped) break;
    }
    return !event.defaultPrevented;
  }
}
