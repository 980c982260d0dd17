// What the library expects the engine to have, put in place before any of its modules runs
// (some of them extend EventTarget while they load).

import { crypto } from './crypto.js';
import { CustomEvent, Event, EventTarget } from './events.js';
import { Headers, Request, Response, channelFetch } from './fetch.js';
import { TextDecoder, TextEncoder } from './text_codec.js';
import { clearInterval, clearTimeout, setInterval, setTimeout } from './timers.js';
import { URL, URLSearchParams } from './url.js';

Object.assign(globalThis, {
  crypto,
  CustomEvent,
  Event,
  EventTarget,
  Headers,
  Request,
  Response,
  fetch: channelFetch(),
  TextDecoder,
  TextEncoder,
  setTimeout,
  setInterval,
  clearTimeout,
  clearInterval,
  URL,
  URLSearchParams,
});
