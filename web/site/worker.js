// Computes the risk file of a patient file in the page's background, reporting progress; the
// page ends the worker to cancel.
'use strict';
importScripts('corvane.js');

onmessage = async (event) => {
  const core = await CorvaneModule();
  const result = core.riskFile(event.data.patientFile, (written) => postMessage({progress: written}));
  postMessage({ok: result.ok, message: result.message, bytes: result.bytes, written: result.written});
};
