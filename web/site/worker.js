// SPDX-License-Identifier: Apache-2.0
// Computes the risk file's lines of a share of the page's list in the page's background,
// reporting progress; the page ends the worker to cancel.
'use strict';
importScripts('corvane.js');

// The engine starts compiling as soon as the worker exists, so that a worker made ahead of time
// answers at once. An engine that cannot be loaded is reported to the page at once.
const loading = CorvaneModule().catch((error) => {
  postMessage({loadFailed: String(error && error.message ? error.message : error)});
  return new Promise(() => {});
});

// {records: the page's compactRecords, version: the page's engine's}. The records are the
// page's engine's own in-memory form: an engine of another version (the site updated since the
// page was opened) must not read them.
onmessage = async (event) => {
  const core = await loading;
  if (event.data.version !== core.version()) {
    postMessage({ok: false, message: 'Corvane has been updated since this page was opened: reload the page ' +
      '(save the patient file first) and make the risk file again.'});
    return;
  }
  const result = core.riskFile(event.data.records, (written) => postMessage({progress: written}));
  postMessage({ok: result.ok, message: result.message, bytes: result.bytes, written: result.written,
    evaluateMs: result.evaluateMs, sent: performance.timeOrigin + performance.now()},
  result.bytes ? [result.bytes.buffer] : []);
};
