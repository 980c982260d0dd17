// URL and URLSearchParams for absolute and relative web links, as far as the library uses them:
// parsing against a base, the parts of a link and a search-parameter list kept in step with it.

const DEFAULT_PORTS = { 'http:': '80', 'https:': '443', 'ws:': '80', 'wss:': '443', 'ftp:': '21' };
const SCHEME = /^([a-zA-Z][a-zA-Z0-9+.-]*):/;

// Percent-encoding of the characters that may not stand in each part of a link; existing
// escapes stay as they are.
function encodePath(text) {
  let out = '';
  for (const char of text) {
    const code = char.codePointAt(0);
    out += code > 0x20 && code < 0x7f && !'"<>`{}#?'.includes(char) ? char : encodeURIComponent(char);
  }
  return out;
}

function encodeQuery(text) {
  let out = '';
  for (const char of text) {
    const code = char.codePointAt(0);
    out += code > 0x20 && code < 0x7f && !'"<>#'.includes(char) ? char : encodeURIComponent(char);
  }
  return out;
}

function encodeFragment(text) {
  let out = '';
  for (const char of text) {
    const code = char.codePointAt(0);
    out += code > 0x20 && code < 0x7f && !'"<>`'.includes(char) ? char : encodeURIComponent(char);
  }
  return out;
}

function encodeUserInfo(text) {
  let out = '';
  for (const char of text) {
    const code = char.codePointAt(0);
    out += code > 0x20 && code < 0x7f && !'"<>`#?{}/:;=@[\\]^|'.includes(char) ? char : encodeURIComponent(char);
  }
  return out;
}

// Removes "." and ".." segments.
function normalizePath(path) {
  const output = [];
  const segments = path.split('/');
  for (let i = 0; i < segments.length; i++) {
    const segment = segments[i];
    const last = i === segments.length - 1;
    if (segment === '.' || segment.toLowerCase() === '%2e') {
      if (last) output.push('');
    } else if (segment === '..' || /^(\.|%2e){2}$/i.test(segment)) {
      if (output.length > 1) output.pop();
      if (last) output.push('');
    } else {
      output.push(segment);
    }
  }
  const joined = output.join('/');
  return joined.startsWith('/') ? joined : '/' + joined;
}

function splitOff(text, marker) {
  const at = text.indexOf(marker);
  return at < 0 ? [text, null] : [text.slice(0, at), text.slice(at + 1)];
}

function parseAuthority(authority, record) {
  const at = authority.lastIndexOf('@');
  let hostPort = authority;
  record.username = '';
  record.password = '';
  if (at >= 0) {
    const [user, password] = splitOff(authority.slice(0, at), ':');
    record.username = encodeUserInfo(user);
    record.password = password === null ? '' : encodeUserInfo(password);
    hostPort = authority.slice(at + 1);
  }
  let host = hostPort;
  let port = '';
  const bracket = hostPort.lastIndexOf(']');
  const colon = hostPort.lastIndexOf(':');
  if (colon > bracket) {
    host = hostPort.slice(0, colon);
    port = hostPort.slice(colon + 1);
    if (!/^\d*$/.test(port) || Number(port) > 65535) {
      throw new TypeError('Invalid URL: bad port');
    }
    if (port !== '') port = String(Number(port));
  }
  if (host === '' || /[\s<>^|%\\/]/.test(host)) {
    throw new TypeError('Invalid URL: bad host');
  }
  record.hostname = host.toLowerCase();
  record.port = DEFAULT_PORTS[record.protocol] === port ? '' : port;
}

// The parts of an absolute link, or null when `text` has no scheme.
function parseAbsolute(text) {
  const scheme = SCHEME.exec(text);
  if (!scheme) {
    return null;
  }
  const record = { protocol: scheme[1].toLowerCase() + ':', username: '', password: '', hostname: '', port: '' };
  let rest = text.slice(scheme[0].length);
  let hash;
  [rest, hash] = splitOff(rest, '#');
  let query;
  [rest, query] = splitOff(rest, '?');
  const special = record.protocol in DEFAULT_PORTS;
  if (special) {
    rest = rest.replace(/\\/g, '/');
  }
  if (rest.startsWith('//')) {
    const body = rest.slice(2);
    const slash = body.indexOf('/');
    parseAuthority(slash < 0 ? body : body.slice(0, slash), record);
    record.pathname = normalizePath(encodePath(slash < 0 ? '/' : body.slice(slash)));
  } else if (special) {
    throw new TypeError('Invalid URL: missing host');
  } else {
    record.pathname = encodePath(rest);
    record.opaque = true;
  }
  record.search = query ? '?' + encodeQuery(query) : '';
  record.hash = hash ? '#' + encodeFragment(hash) : '';
  return record;
}

function resolve(text, base) {
  let [rest, hash] = splitOff(text, '#');
  const record = { ...base, hash: hash ? '#' + encodeFragment(hash) : '' };
  if (rest === '') {
    if (hash === null) record.hash = base.hash;
    return record;
  }
  rest = rest.replace(/\\/g, '/');
  if (rest.startsWith('//')) {
    return parseAbsolute(base.protocol + text);
  }
  let query;
  [rest, query] = splitOff(rest, '?');
  record.search = query ? '?' + encodeQuery(query) : '';
  if (rest === '') {
    if (query === null) record.search = base.search;
    return record;
  }
  if (rest.startsWith('/')) {
    record.pathname = normalizePath(encodePath(rest));
  } else {
    const folder = base.pathname.slice(0, base.pathname.lastIndexOf('/') + 1);
    record.pathname = normalizePath(encodePath(folder + rest));
  }
  return record;
}

export class URLSearchParams {
  #list = [];
  #owner = null;

  constructor(init = '') {
    if (init instanceof URLSearchParams) {
      this.#list = init.#list.map(([name, value]) => [name, value]);
    } else if (typeof init === 'object' && init !== null && typeof init[Symbol.iterator] === 'function') {
      for (const pair of init) {
        const items = [...pair];
        if (items.length !== 2) {
          throw new TypeError('Each search parameter pair needs a name and a value');
        }
        this.#list.push([String(items[0]), String(items[1])]);
      }
    } else if (typeof init === 'object' && init !== null) {
      for (const name of Object.keys(init)) {
        this.#list.push([name, String(init[name])]);
      }
    } else {
      this.#list = URLSearchParams.#parse(String(init));
    }
  }

  static #decode(text) {
    const spaced = text.replace(/\+/g, ' ');
    try {
      return decodeURIComponent(spaced);
    } catch {
      return spaced.replace(/%([0-9a-fA-F]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
    }
  }

  static #encode(text) {
    return encodeURIComponent(text)
      .replace(/%20/g, '+')
      .replace(/[!'()~]/g, (char) => '%' + char.charCodeAt(0).toString(16).toUpperCase());
  }

  static #parse(text) {
    const query = text.startsWith('?') ? text.slice(1) : text;
    const list = [];
    for (const piece of query.split('&')) {
      if (piece === '') continue;
      const [name, value] = splitOff(piece, '=');
      list.push([URLSearchParams.#decode(name), URLSearchParams.#decode(value === null ? '' : value)]);
    }
    return list;
  }

  // Kept in step with a URL: changes here rewrite its search, and its search refills this list.
  static attach(params, owner) {
    params.#owner = owner;
  }

  static refill(params, search) {
    params.#list = URLSearchParams.#parse(search);
  }

  #changed() {
    if (this.#owner) {
      const text = this.toString();
      this.#owner.setSearchFromParams(text === '' ? '' : '?' + text);
    }
  }

  get size() {
    return this.#list.length;
  }

  append(name, value) {
    this.#list.push([String(name), String(value)]);
    this.#changed();
  }

  delete(name, value) {
    const key = String(name);
    this.#list = this.#list.filter(([n, v]) => n !== key || (value !== undefined && v !== String(value)));
    this.#changed();
  }

  get(name) {
    const found = this.#list.find(([n]) => n === String(name));
    return found ? found[1] : null;
  }

  getAll(name) {
    return this.#list.filter(([n]) => n === String(name)).map(([, v]) => v);
  }

  has(name, value) {
    return this.#list.some(([n, v]) => n === String(name) && (value === undefined || v === String(value)));
  }

  set(name, value) {
    const key = String(name);
    const index = this.#list.findIndex(([n]) => n === key);
    if (index < 0) {
      this.#list.push([key, String(value)]);
    } else {
      this.#list[index][1] = String(value);
      this.#list = this.#list.filter(([n], i) => n !== key || i <= index);
    }
    this.#changed();
  }

  sort() {
    this.#list.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
    this.#changed();
  }

  forEach(callback, thisArg) {
    for (const [name, value] of this.#list) {
      callback.call(thisArg, value, name, this);
    }
  }

  *entries() {
    for (const [name, value] of this.#list) yield [name, value];
  }

  *keys() {
    for (const [name] of this.#list) yield name;
  }

  *values() {
    for (const [, value] of this.#list) yield value;
  }

  [Symbol.iterator]() {
    return this.entries();
  }

  toString() {
    return this.#list.map(([n, v]) => URLSearchParams.#encode(n) + '=' + URLSearchParams.#encode(v)).join('&');
  }
}

export class URL {
  #record;
  #params;

  constructor(input, base) {
    const text = String(input instanceof URL ? input.href : input).trim();
    let record = parseAbsolute(text);
    if (!record) {
      if (base === undefined) {
        throw new TypeError(`Invalid URL: ${text}`);
      }
      const baseRecord = new URL(base).#record;
      if (baseRecord.opaque) {
        throw new TypeError(`Invalid URL: ${text}`);
      }
      record = resolve(text, baseRecord);
    }
    this.#record = record;
    this.#params = new URLSearchParams(record.search);
    URLSearchParams.attach(this.#params, this);
  }

  static canParse(input, base) {
    try {
      new URL(input, base);
      return true;
    } catch {
      return false;
    }
  }

  setSearchFromParams(search) {
    this.#record.search = search;
  }

  get href() {
    const r = this.#record;
    if (r.opaque) {
      return r.protocol + r.pathname + r.search + r.hash;
    }
    const credentials = r.username || r.password ? r.username + (r.password ? ':' + r.password : '') + '@' : '';
    return r.protocol + '//' + credentials + this.host + r.pathname + r.search + r.hash;
  }

  set href(value) {
    const record = parseAbsolute(String(value));
    if (!record) {
      throw new TypeError(`Invalid URL: ${value}`);
    }
    this.#record = record;
    URLSearchParams.refill(this.#params, record.search);
  }

  get origin() {
    const r = this.#record;
    return r.protocol in DEFAULT_PORTS ? r.protocol + '//' + this.host : 'null';
  }

  get protocol() {
    return this.#record.protocol;
  }

  set protocol(value) {
    const scheme = String(value).replace(/:.*$/, '').toLowerCase();
    if (/^[a-z][a-z0-9+.-]*$/.test(scheme)) {
      this.#record.protocol = scheme + ':';
    }
  }

  get username() {
    return this.#record.username;
  }

  set username(value) {
    this.#record.username = encodeUserInfo(String(value));
  }

  get password() {
    return this.#record.password;
  }

  set password(value) {
    this.#record.password = encodeUserInfo(String(value));
  }

  get host() {
    const r = this.#record;
    return r.hostname + (r.port ? ':' + r.port : '');
  }

  set host(value) {
    parseAuthority(String(value), this.#record);
  }

  get hostname() {
    return this.#record.hostname;
  }

  set hostname(value) {
    this.#record.hostname = String(value).toLowerCase();
  }

  get port() {
    return this.#record.port;
  }

  set port(value) {
    const port = String(value);
    if (/^\d*$/.test(port)) {
      this.#record.port = DEFAULT_PORTS[this.#record.protocol] === port ? '' : port;
    }
  }

  get pathname() {
    return this.#record.pathname;
  }

  set pathname(value) {
    const path = String(value);
    this.#record.pathname = normalizePath(encodePath(path.startsWith('/') ? path : '/' + path));
  }

  get search() {
    return this.#record.search.length > 1 ? this.#record.search : '';
  }

  set search(value) {
    const text = String(value);
    const query = text.startsWith('?') ? text.slice(1) : text;
    this.#record.search = query ? '?' + encodeQuery(query) : '';
    URLSearchParams.refill(this.#params, this.#record.search);
  }

  get searchParams() {
    return this.#params;
  }

  get hash() {
    return this.#record.hash.length > 1 ? this.#record.hash : '';
  }

  set hash(value) {
    const text = String(value);
    const fragment = text.startsWith('#') ? text.slice(1) : text;
    this.#record.hash = fragment ? '#' + encodeFragment(fragment) : '';
  }

  toString() {
    return this.href;
  }

  toJSON() {
    return this.href;
  }
}
