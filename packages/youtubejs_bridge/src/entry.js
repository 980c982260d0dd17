// The script the application evaluates once: it defines `tavraneYoutubeResolve`, which resolves
// one YouTube watch link with the library's iOS client and answers the payload of the video.

import './globals.js';
import { Constants, Innertube, Log, Platform } from 'youtubei.js/web';
import libraryPackage from 'youtubei.js/package.json';
import { crypto } from './crypto.js';
import { CustomEvent } from './events.js';
import { Headers, Request, Response, channelFetch } from './fetch.js';
import { describeVideo } from './payload.js';
import { nextTurn } from './timers.js';

class Unsupported {
  constructor() {
    throw new TypeError('Not available in this engine');
  }
}

// Sessions live for one resolution; nothing is kept between them.
class NoCache {
  constructor() {
    this.cache_dir = '';
  }
  async get() {
    return undefined;
  }
  async set() {}
  async remove() {}
}

Platform.load({
  runtime: 'unknown',
  server: true,
  Cache: NoCache,
  sha1Hash() {
    return Promise.reject(new TypeError('Signed-in requests are not made from this engine'));
  },
  uuidv4: crypto.randomUUID,
  eval() {
    throw new TypeError('Player scripts are not run in this engine');
  },
  fetch: globalThis.fetch,
  Request,
  Response,
  Headers,
  FormData: Unsupported,
  File: Unsupported,
  ReadableStream: Unsupported,
  CustomEvent,
});
Log.setLevel(Log.Level.NONE);

const LIBRARY_ORIGIN = 'https://www.youtube.com';
const CLIENT = 'IOS';

// The library names YouTube's web origin itself; its requests go to the origin of the watch link
// the application hands over, which names the same origin unless the application was told to
// use another one.
function movedTo(origin) {
  return (link) => (link.startsWith(LIBRARY_ORIGIN + '/') ? origin + link.slice(LIBRARY_ORIGIN.length) : link);
}

async function resolve(request) {
  const watch = new URL(String(request && request.url));
  const videoId = watch.searchParams.get('v');
  if (!videoId) {
    throw new TypeError('The watch link names no video');
  }
  const innertube = await Innertube.create({
    fetch: channelFetch(movedTo(watch.origin)),
    retrieve_player: false,
    generate_session_locally: true,
    retrieve_innertube_config: false,
    enable_session_cache: false,
    timezone: 'UTC',
    lang: 'en',
    location: 'US',
  });
  const info = await innertube.getBasicInfo(videoId, { client: CLIENT });
  await nextTurn();
  const payload = describeVideo(info, {
    engine: 'youtubejs',
    libraryVersion: libraryPackage.version,
    client: CLIENT,
    mediaUserAgent: Constants.CLIENTS.IOS.USER_AGENT,
  });
  await nextTurn();
  return payload;
}

globalThis.tavraneYoutubeResolve = resolve;
