#pragma once

// The scripts every runtime runs to set up its globals.
namespace jarvel::runtime_scripts {

// Sets a global from the host: the function is called with the name and the value.
inline constexpr const char* kSetToGlobalObject = "(key, val) => { this[key] = val; }";

// console.log/warn/error send a JSON array of a level word and their arguments to the host.
inline constexpr const char* kConsole = R"js(
var console = {
  log: function () {
    sendMessage('ConsoleLog', JSON.stringify(['log'].concat(Array.prototype.slice.call(arguments))));
  },
  warn: function () {
    sendMessage('ConsoleLog', JSON.stringify(['info'].concat(Array.prototype.slice.call(arguments))));
  },
  error: function () {
    sendMessage('ConsoleLog', JSON.stringify(['error'].concat(Array.prototype.slice.call(arguments))));
  }
};
)js";

// One-shot timers: the callback is kept under its index until the host's timer calls it.
inline constexpr const char* kSetTimeout = R"js(
var __NATIVE_VELK_JS__setTimeoutCount = -1;
var __NATIVE_VELK_JS__setTimeoutCallbacks = {};
function setTimeout(fnTimeout, timeout) {
  try {
    __NATIVE_VELK_JS__setTimeoutCount += 1;
    var timeoutIndex = '' + __NATIVE_VELK_JS__setTimeoutCount;
    __NATIVE_VELK_JS__setTimeoutCallbacks[timeoutIndex] = fnTimeout;
    sendMessage('SetTimeout', JSON.stringify({ timeoutIndex: timeoutIndex, timeout: timeout }));
  } catch (e) {
    console.error('ERROR HERE', e.message);
  }
}
1
)js";

// The promise registry: queryable wrappers of promises by index.
inline constexpr const char* kPromiseRegistry = R"js(
var VELK_NATIVEJS_PENDING_PROMISES = {};
var VELK_NATIVEJS_PENDING_PROMISES_COUNT = -1;
function VELK_NATIVEJS_REGISTER_PROMISE(promise) {
  VELK_NATIVEJS_PENDING_PROMISES_COUNT += 1;
  idx = VELK_NATIVEJS_PENDING_PROMISES_COUNT;
  VELK_NATIVEJS_PENDING_PROMISES[idx] = VELK_NATIVEJS_MakeQuerablePromise(promise);
  return idx;
}
)js";

inline constexpr const char* kPromiseQueries = R"js(
function VELK_NATIVEJS_CLEAN_PROMISE(idx) {
  delete VELK_NATIVEJS_PENDING_PROMISES[idx];
}
function VELK_NATIVEJS_IS_PENDING_PROMISE(idx) {
  return VELK_NATIVEJS_PENDING_PROMISES[idx].isPending();
}
function VELK_NATIVEJS_IS_FULLFILLED_PROMISE(idx) {
  return VELK_NATIVEJS_PENDING_PROMISES[idx].isFulfilled();
}
function VELK_NATIVEJS_IS_REJECTED_PROMISE(idx) {
  return VELK_NATIVEJS_PENDING_PROMISES[idx].isRejected();
}
function VELK_NATIVEJS_MakeQuerablePromise(promise) {
  if (promise.isResolved) return promise;
  var isPending = true;
  var isRejected = false;
  var isFulfilled = false;
  var value = null;
  var result = promise.then(
    function (v) { isFulfilled = true; isPending = false; value = v; return v; },
    function (e) { isRejected = true; isPending = false; value = e; });
  result.isFulfilled = function () { return isFulfilled; };
  result.isPending = function () { return isPending; };
  result.isRejected = function () { return isRejected; };
  result.getValue = function () { return value; };
  return result;
}
VELK_NATIVEJS_MakeQuerablePromise;
)js";

}  // namespace jarvel::runtime_scripts
