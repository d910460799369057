// SPDX-License-Identifier: Apache-2.0
// Computes the risk file of a patient file in the page's background, reporting progress; the
// page ends the worker to cancel.
'use strict';
importScripts('corvane.js');

// The engine starts compiling as soon as the worker exists, so that a worker made ahead of time
// answers at once.
const loading = CorvaneModule();

onmessage = async (event) => {
  const core = await loading;
  const result = core.riskFile(event.data.patientFile, (written) => postMessage({progress: written}));
  postMessage({ok: result.ok, message: result.message, bytes: result.bytes, written: result.written});
};
