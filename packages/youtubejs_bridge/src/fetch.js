// Headers, Request, Response and fetch. The engine has no network of its own: every request is
// handed to the host over the "TavraneYoutubeHttp" channel, which decides whether it may leave
// and answers with the status, headers and the body in Base64.

import { URL, URLSearchParams } from './url.js';
import { utf8FromBinaryString } from './text_codec.js';
import { nextTurn } from './timers.js';

export const HTTP_CHANNEL = 'TavraneYoutubeHttp';

export class Headers {
  #map = new Map();

  constructor(init) {
    if (init instanceof Headers) {
      init.forEach((value, name) => this.append(name, value));
    } else if (Array.isArray(init)) {
      for (const [name, value] of init) this.append(name, value);
    } else if (init && typeof init === 'object') {
      for (const name of Object.keys(init)) this.append(name, init[name]);
    }
  }

  append(name, value) {
    const key = String(name).toLowerCase();
    const text = String(value);
    this.#map.set(key, this.#map.has(key) ? this.#map.get(key) + ', ' + text : text);
  }

  set(name, value) {
    this.#map.set(String(name).toLowerCase(), String(value));
  }

  get(name) {
    const value = this.#map.get(String(name).toLowerCase());
    return value === undefined ? null : value;
  }

  has(name) {
    return this.#map.has(String(name).toLowerCase());
  }

  delete(name) {
    this.#map.delete(String(name).toLowerCase());
  }

  forEach(callback, thisArg) {
    for (const [name, value] of this.entries()) callback.call(thisArg, value, name, this);
  }

  *entries() {
    yield* [...this.#map.entries()].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  }

  *keys() {
    for (const [name] of this.entries()) yield name;
  }

  *values() {
    for (const [, value] of this.entries()) yield value;
  }

  [Symbol.iterator]() {
    return this.entries();
  }
}

// A request body as text; the channel carries text only.
function bodyText(body) {
  if (body === undefined || body === null) {
    return undefined;
  }
  if (typeof body === 'string') {
    return body;
  }
  if (body instanceof URLSearchParams) {
    return body.toString();
  }
  throw new TypeError('Only text request bodies can be sent');
}

export class Request {
  constructor(input, init = {}) {
    const from = input instanceof Request ? input : null;
    const link = from ? from.url : input instanceof URL ? input.href : String(input);
    this.url = new URL(link).href;
    this.method = String(init.method || (from ? from.method : 'GET')).toUpperCase();
    this.headers = new Headers(init.headers || (from ? from.headers : undefined));
    this.body = init.body !== undefined ? init.body : from ? from.body : undefined;
    this.redirect = init.redirect || (from ? from.redirect : 'follow');
    this.credentials = init.credentials || (from ? from.credentials : 'same-origin');
    this.signal = init.signal || (from ? from.signal : undefined);
  }

  clone() {
    return new Request(this);
  }

  async text() {
    return bodyText(this.body) || '';
  }
}

export class Response {
  #binary;

  // `binary`: the body as a text whose characters are its bytes.
  constructor(binary = '', init = {}) {
    this.#binary = binary;
    this.status = init.status === undefined ? 200 : init.status;
    this.statusText = init.statusText || '';
    this.headers = new Headers(init.headers);
    this.url = init.url || '';
    this.ok = this.status >= 200 && this.status <= 299;
    this.redirected = false;
    this.type = 'basic';
    this.bodyUsed = false;
  }

  #take() {
    if (this.bodyUsed) {
      throw new TypeError('The body has already been read');
    }
    this.bodyUsed = true;
    return this.#binary;
  }

  async text() {
    return utf8FromBinaryString(this.#take());
  }

  async json() {
    const text = await this.text();
    await nextTurn();
    return JSON.parse(text);
  }

  async arrayBuffer() {
    const binary = this.#take();
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) {
      bytes[i] = binary.charCodeAt(i);
    }
    return bytes.buffer;
  }

  clone() {
    if (this.bodyUsed) {
      throw new TypeError('The body has already been read');
    }
    return new Response(this.#binary, this);
  }
}

// A fetch that sends through the host channel; `target` may move the request to another origin
// (see the entry point) before it leaves.
export function channelFetch(target = (link) => link) {
  return async function fetch(input, init = {}) {
    const request = new Request(input, init);
    const headers = {};
    request.headers.forEach((value, name) => {
      headers[name] = value;
    });
    const message = { url: target(request.url), method: request.method, headers };
    const body = bodyText(request.body);
    if (body !== undefined) {
      message.body = body;
    }
    const answer = await sendMessage(HTTP_CHANNEL, JSON.stringify(message));
    await nextTurn();
    return new Response(atob(answer.bodyBase64 || ''), {
      status: answer.status,
      statusText: answer.statusText,
      headers: answer.headers,
      url: answer.url,
    });
  };
}
