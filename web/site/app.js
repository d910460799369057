// SPDX-License-Identifier: Apache-2.0
// The page of Corvane's web edition. Every rule of the form is the core's: this script builds
// the fields from the core's field table, moves texts and choices between the page and the
// core's form controller, and passes the user's events on. It makes no request but for the
// page's own files.
'use strict';

const KIND = {freeText: 0, plainInt: 1, intEntry: 2, numberEntry: 3, check: 4, radio: 5, readOnly: 6};
const SCROLL = {lineLeft: 0, lineRight: 1, pageLeft: 2, pageRight: 3, thumb: 4};
// What a group of buttons asks, where the form's table gives only its box.
const CHOICE_QUESTIONS = {parity: 'Children', menopause_status: 'Menopausal status', hrt_use: 'HRT use',
  hrt_type: 'HRT type', units: 'Units'};

let core = null;
let session = null;
let fields = [];
const controls = new Map(); // field id -> input element(s)

const $ = (id) => document.getElementById(id);

function plain(text) {
  return text.replace(/\n/g, ' ').replace(/:$/, '').trim();
}

function buildForm() {
  const form = $('form');
  const groups = new Map();
  for (const field of fields) {
    if (field.navigation) {
      controls.set(field.id, [$('patient-number')]);
      continue;
    }
    const boxName = plain(field.box) || 'Patient';
    let group = groups.get(boxName);
    if (!group) {
      const fieldset = document.createElement('fieldset');
      const legend = document.createElement('legend');
      legend.textContent = boxName;
      fieldset.append(legend);
      form.append(fieldset);
      group = fieldset;
      groups.set(boxName, group);
    }
    if (field.member > 0 && group.dataset.member !== String(field.member)) {
      // Each relative of a group under her own heading: "Sister 2".
      group.dataset.member = String(field.member);
      const heading = document.createElement('p');
      heading.className = 'member';
      const words = boxName.split(' ');
      const singular = words[words.length - 1].replace(/s$/, '');
      heading.textContent = `${singular.charAt(0).toUpperCase()}${singular.slice(1)} ${field.member}`;
      group.append(heading);
    }
    const row = document.createElement('div');
    row.className = 'field kind-' + field.kind;
    row.dataset.field = field.id;
    const id = 'field-' + field.name;
    const name = field.accessibleName;
    if (field.kind === KIND.radio) {
      const set = document.createElement('fieldset');
      set.className = 'choices';
      const legend = document.createElement('legend');
      legend.textContent = CHOICE_QUESTIONS[field.name] || plain(field.label || field.heading || field.box);
      set.append(legend);
      const inputs = field.choices.map((choice, index) => {
        const label = document.createElement('label');
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = field.name;
        input.value = String(index);
        label.append(input, ' ' + plain(choice));
        if (field.choiceNames[index] !== plain(choice)) input.setAttribute('aria-label', field.choiceNames[index]);
        set.append(label);
        input.addEventListener('change', () => act(() => radioChosen(field, index)));
        return input;
      });
      row.append(set);
      controls.set(field.id, inputs);
    } else if (field.kind === KIND.readOnly) {
      const output = document.createElement('output');
      output.id = id;
      output.setAttribute('aria-label', name);
      row.append(output);
      controls.set(field.id, [output]);
    } else {
      const input = document.createElement('input');
      input.id = id;
      input.name = field.name;
      input.autocomplete = 'off';
      const label = document.createElement('label');
      label.htmlFor = id;
      label.textContent = plain(field.label || field.heading || field.box);
      if (name !== label.textContent) input.setAttribute('aria-label', name);
      if (field.kind === KIND.check) {
        input.type = 'checkbox';
        row.append(input, label);
        input.addEventListener('change', () => act(() => boxClicked(field)));
      } else {
        input.type = 'text';
        input.size = field.kind === KIND.freeText ? 12 : 5;
        if (field.kind !== KIND.freeText) input.inputMode = 'decimal';
        row.append(label, input);
        input.addEventListener('input', () => act(() => textEdited(field), false));
        input.addEventListener('change', () => act(() => session.commitRequested()));
      }
      controls.set(field.id, [input]);
    }
    group.append(row);
  }
}

function textEdited(field) {
  session.fieldTyped(field.id);
}

function boxClicked(field) {
  session.boxClicked(field.id);
}

// A choice is a step of its own in the undo history: the core commits the form after its rule,
// as a text field is committed when the focus leaves it.
function radioChosen(field, index) {
  session.choiceMade(field.id, index);
}

// The screen the core's form controller works on.
const page = {
  readEntries() {
    const texts = [];
    const choices = [];
    for (const field of fields) {
      const inputs = controls.get(field.id);
      let text = '';
      let choice = 0;
      if (field.kind === KIND.radio) {
        choice = Math.max(0, inputs.findIndex((i) => i.checked));
      } else if (field.kind === KIND.check) {
        choice = inputs[0].checked ? 1 : 0;
      } else {
        text = inputs[0].value;
      }
      texts.push(text);
      choices.push(choice);
    }
    return {texts, choices};
  },
  showEntries(entries) {
    for (const {field, text, choice} of entries) {
      const inputs = controls.get(field);
      const kind = fields[field].kind;
      if (kind === KIND.radio) inputs.forEach((input, i) => { input.checked = i === choice; });
      else if (kind === KIND.check) inputs[0].checked = choice !== 0;
      else inputs[0].value = text;
    }
  },
  applyFieldStates(enabled, visible) {
    for (const field of fields) {
      if (field.navigation) continue;
      for (const input of controls.get(field.id)) input.disabled = !enabled[field.id];
      const row = document.querySelector(`[data-field="${field.id}"]`);
      if (row) row.hidden = !visible[field.id];
    }
  },
  focusField(field, selectAll) {
    const input = controls.get(field)[0];
    input.focus();
    if (selectAll && input.select) input.select();
  },
  redrawFamilyTree() {
    const tree = $('tree');
    const width = Math.max(280, Math.min(tree.clientWidth || 480, 720));
    tree.innerHTML = session.treeSvg(width, Math.round(width * 0.75));
  },
  setScrollBar(position, count) {
    $('patient-number').value = String(position);
    $('patient-count').textContent = `of ${count}`;
    listFollow = true;
    showPatientListSoon();
  },
  markModified() {
    showName();
    recoverySoon();
  },
  historyChanged() {
    patientListChanged();
    recoverySoon();
    // Shown once the core's call that changed the history has returned.
    if (historyShowPending) return;
    historyShowPending = true;
    queueMicrotask(showHistory);
  },
  showMessage(text) {
    $('message').textContent = text;
    hideResults();
  },
  askYesNo(question) {
    return window.confirm(question);
  },
  askText(title, text) {
    return window.prompt(title, text);
  },
  openDialog(description) {
    openRelativesDialog(description);
  },
  closeDialog() {
    const dialog = $('relatives-dialog');
    if (dialog.open) dialog.close();
    dialogControls = [];
    if (dialogReturnFocus) dialogReturnFocus.focus();
  },
  dialogText(field) {
    return dialogControls[field][0].value;
  },
  dialogChoice(field) {
    const inputs = dialogControls[field];
    if (inputs[0].type === 'checkbox') return inputs[0].checked ? 1 : 0;
    return inputs.findIndex((i) => i.checked);
  },
  dialogShowText(field, text) {
    dialogControls[field][0].value = text;
  },
  dialogShowChoice(field, choice) {
    const inputs = dialogControls[field];
    if (inputs[0].type === 'checkbox') inputs[0].checked = choice !== 0;
    else inputs.forEach((input, i) => { input.checked = i === choice; });
  },
  dialogSetEnabled(field, enabled) {
    for (const input of dialogControls[field]) {
      if (input.dataset.readOnly !== 'true') input.disabled = !enabled;
    }
  },
  dialogFocus(field) {
    const input = dialogControls[field][0];
    input.focus();
    if (input.select) input.select();
  },
  dialogMessage(text) {
    $('dialog-message').textContent = text;
  },
  showFamilyView(svg) {
    $('family-view-drawing').innerHTML = svg;
    $('family-view').showModal();
  },
};

// The relatives dialogs: the core describes the fields, its controller fills and reads them.
let dialogControls = [];
let dialogReturnFocus = null;

function openRelativesDialog(description) {
  const dialog = $('relatives-dialog');
  dialogReturnFocus = document.activeElement;
  $('dialog-title').textContent = description.title;
  $('dialog-message').textContent = '';
  const body = $('dialog-fields');
  body.textContent = '';
  dialogControls = [];
  const sections = new Map();
  const rows = new Map();
  for (const field of description.fields) {
    let section = sections.get(field.section);
    if (!section && !field.section) {
      section = body;
    } else if (!section) {
      section = document.createElement('fieldset');
      const legend = document.createElement('legend');
      legend.textContent = field.section;
      section.append(legend);
      body.append(section);
      sections.set(field.section, section);
    }
    let row = section;
    // A group of buttons carries its row's heading as its legend.
    if (field.row && field.kind !== 'choice') {
      const key = field.section + '\u0000' + field.row;
      row = rows.get(key);
      if (!row) {
        row = document.createElement('div');
        row.className = 'dialog-row';
        const heading = document.createElement('p');
        heading.className = 'member';
        heading.textContent = field.row;
        row.append(heading);
        section.append(row);
        rows.set(key, row);
      }
    }
    const name = field.name;
    const id = 'dialog-field-' + field.id;
    const wrap = document.createElement('div');
    wrap.className = 'field';
    if (field.kind === 'choice') {
      const set = document.createElement('fieldset');
      set.className = 'choices';
      const legend = document.createElement('legend');
      legend.textContent = field.row || field.label;
      set.setAttribute('aria-label', name);
      set.append(legend);
      const inputs = field.choices.map((choice, index) => {
        const label = document.createElement('label');
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = id;
        input.value = String(index);
        input.setAttribute('aria-label', field.choiceNames[index]);
        label.append(input, ' ' + choice);
        set.append(label);
        return input;
      });
      wrap.append(set);
      dialogControls[field.id] = inputs;
    } else {
      const input = document.createElement('input');
      input.id = id;
      input.autocomplete = 'off';
      const label = document.createElement('label');
      label.htmlFor = id;
      label.textContent = field.label;
      input.setAttribute('aria-label', name);
      if (field.kind === 'check') {
        input.type = 'checkbox';
        wrap.append(input, label);
      } else {
        input.type = 'text';
        input.size = 4;
        input.inputMode = 'numeric';
        wrap.append(label, input);
        input.addEventListener('input', () => session.dialogFieldEdited(field.id));
      }
      if (field.readOnly) {
        // Shown for reference: read out with the rest, skipped by Tab.
        input.tabIndex = -1;
        input.dataset.readOnly = 'true';
        if (input.type === 'checkbox') input.disabled = true;
        else input.readOnly = true;
      }
      dialogControls[field.id] = [input];
    }
    row.append(wrap);
  }
  dialog.showModal();
  // Once the controller has filled the fields, the focus is on a field that can be edited: the
  // one the controller chose, else the first, never a count shown for reference.
  queueMicrotask(() => {
    const editable = 'input:not([data-read-only="true"]):not(:disabled)';
    if (!dialog.open || (document.activeElement && document.activeElement.matches(`#dialog-fields ${editable}`))) return;
    const first = body.querySelector(editable);
    if (first) first.focus();
  });
}

function hideResults() {
  $('results').hidden = true;
  for (const output of document.querySelectorAll('[data-result]')) output.textContent = '';
  $('chart').textContent = '';
  $('report').textContent = '';
  $('print-report').disabled = true;
}

// Undo and Redo as the core's history stands: enabled when there is a step, named for it
// ("Undo age of patient 3").
let historyShowPending = false;
const HISTORY_KEYS = {undo: 'Ctrl+Z', redo: 'Ctrl+Y or Ctrl+Shift+Z'};

function showHistory() {
  historyShowPending = false;
  if (!session) return;
  const state = session.historyState();
  for (const [id, can, text] of [['undo', state.canUndo, state.undoText], ['redo', state.canRedo, state.redoText]]) {
    const button = $(id);
    button.disabled = !can;
    button.setAttribute('aria-label', text);
    button.title = `${text} (${HISTORY_KEYS[id]})`;
  }
}

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z undo and redo the list's changes anywhere in the form (a field
// being typed in is committed first, so its typing is the step undone). The page's own search
// and number boxes and an open dialog keep the browser's undo of what was typed there.
function historyKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
  const key = event.key.toLowerCase();
  const undo = key === 'z' && !event.shiftKey;
  const redo = (key === 'y' && !event.shiftKey) || (key === 'z' && event.shiftKey);
  if (!undo && !redo) return;
  const target = event.target;
  const ownTextBox = target instanceof HTMLInputElement && (target.type === 'text' || target.type === 'search')
    && !$('form').contains(target);
  if (ownTextBox || document.querySelector('dialog[open]')) return;
  event.preventDefault();
  act(() => (undo ? session.undo() : session.redo()));
}

// The file's name and, while it has changes not yet written, "(modified)": on the page and in
// the title of the tab or of the installed window.
function showName() {
  const shown = session.name() + (session.modified() ? ' (modified)' : '');
  $('document-name').textContent = shown;
  document.title = shown + ' - Corvane';
}

// Runs one user action on the core: the last message is cleared first, the results when asked.
// Nothing of the form acts while a relatives dialog is open.
function act(action, clearResults = true) {
  if (!session || session.dialogOpen() || saving) return;
  if (clearResults) {
    $('message').textContent = '';
    hideResults();
  }
  action();
  showName();
}

// An edit is never lost without asking: before the list is closed or replaced, the core's
// question on unsaved changes. Save goes on only when the file was written, Discard goes on.
async function mayClose() {
  if (!session || saving || session.dialogOpen()) return false;
  const {go, question} = session.closeQuestion();
  showName();
  if (go || !question) return go;
  const answer = await askChoice(question.title, question.text, question.choices);
  if (answer === 0) return saveFile(false);
  return answer === 1;
}

// Saving where the file is. Where the browser lets the page write files (the File System Access
// API: Chromium, Edge), Open keeps the file's handle and Save writes back into that file; Save As,
// the risk file and pedigree exports ask where. Elsewhere every file is saved as a download.
let fileHandle = null; // the open file, when the browser gave the page a handle to it
let fileStamp = null; // its size and modification time as last read or written here
let saving = false; // a write is under way: the list does not change meanwhile

const PATIENT_FILE_TYPES = [{description: 'Corvane patient file', accept: {'text/plain': ['.txt']}}];

function canPickFiles() {
  return typeof window.showOpenFilePicker === 'function' && typeof window.showSaveFilePicker === 'function';
}

// Why a browser's file operation failed, in words.
function reason(error) {
  if (!error) return 'the browser gave no reason';
  if (error.name === 'NotAllowedError') return 'the browser was not allowed to write to it';
  if (error.name === 'NotFoundError') return 'it is no longer there';
  if (error.name === 'QuotaExceededError') return 'the disk is full';
  if (error.name === 'NoModificationAllowedError') return 'it is locked or read-only';
  return error.message || String(error);
}

// Writes bytes (one Uint8Array or a list of them) into the file of handle, asking the browser's
// permission to write when it has not been given yet. The browser writes to a copy beside the
// file and puts it in place when it is complete: a failed write leaves the old file whole.
async function writeTo(handle, bytes) {
  if (handle.queryPermission && (await handle.queryPermission({mode: 'readwrite'})) !== 'granted'
      && (await handle.requestPermission({mode: 'readwrite'})) !== 'granted') {
    throw new DOMException('permission refused', 'NotAllowedError');
  }
  const writable = await handle.createWritable();
  try {
    for (const part of Array.isArray(bytes) ? bytes : [bytes]) await writable.write(part);
    await writable.close();
  } catch (error) {
    await writable.abort().catch(() => {});
    throw error;
  }
}

async function stampOf(handle) {
  const file = await handle.getFile();
  return {size: file.size, lastModified: file.lastModified};
}

// Asks where to save a new file; null when the user cancelled.
async function askWhere(suggestedName, types) {
  try {
    return await window.showSaveFilePicker(types ? {suggestedName, types} : {suggestedName});
  } catch (error) {
    if (error.name === 'AbortError') return null;
    throw error;
  }
}

// The page's box with a button for each choice; the index of the one chosen, the last (Cancel's)
// on Escape.
function askChoice(title, question, choices) {
  return new Promise((resolve) => {
    const dialog = $('choice-dialog');
    $('choice-title').textContent = title;
    $('choice-question').textContent = question;
    const buttons = $('choice-buttons');
    buttons.textContent = '';
    const done = (index) => {
      dialog.removeEventListener('cancel', onCancel);
      dialog.close();
      resolve(index);
    };
    const onCancel = (event) => {
      event.preventDefault();
      done(choices.length - 1);
    };
    dialog.addEventListener('cancel', onCancel);
    choices.forEach((choice, index) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = choice;
      button.addEventListener('click', () => done(index));
      buttons.append(button);
    });
    dialog.showModal();
    buttons.lastChild.focus();
  });
}

// Said once: a browser without the File System Access API saves copies into its downloads folder.
function noteDownloads() {
  const note = $('save-note');
  if (note.dataset.shown) return;
  note.dataset.shown = 'true';
  note.textContent = 'This browser cannot save into the file you opened: Save, Save As, the risk file and ' +
    'pedigree exports are saved as new copies in its downloads folder.';
  note.hidden = false;
}

// Saves a file the page made (risk file, pedigree): where the user says, or as a download.
async function saveNewFile(name, bytes, handle = undefined) {
  if (!canPickFiles()) {
    download(name, bytes);
    noteDownloads();
    return;
  }
  try {
    const target = handle === undefined ? await askWhere(name) : handle;
    if (target) await writeTo(target, bytes);
  } catch (error) {
    $('message').textContent = `${name} could not be saved: ${reason(error)}.`;
  }
}

// Save (saveAs false) writes the list back into its file, Save As asks where first. Before the
// file is written over, its size and modification time are compared with those it had when it
// was opened or saved here; a file changed since is not overwritten before the user answered, as
// the window asks. The "(modified)" mark is cleared only when the file was written.
async function saveFile(saveAs) {
  if (!session || saving || session.dialogOpen()) return false;
  $('message').textContent = '';
  const bytes = session.save();
  showName();
  if (bytes === null) return false;
  const name = session.name();
  if (!canPickFiles()) {
    download(name, bytes);
    session.saved(name);
    showName();
    noteDownloads();
    return true;
  }
  saving = true;
  try {
    let handle = saveAs ? null : fileHandle;
    if (handle && fileStamp) {
      let now = null;
      try {
        now = await stampOf(handle);
      } catch (error) {
        // Gone or unreadable: written anew below, or the write says why.
      }
      if (now && (now.size !== fileStamp.size || now.lastModified !== fileStamp.lastModified)) {
        const question = core.changedOnDiskQuestion(handle.name);
        const answer = await askChoice(question.title, question.text, question.choices);
        if (answer === 0) handle = null;
        else if (answer !== 1) return false;
      }
    }
    if (!handle) handle = await askWhere(name, PATIENT_FILE_TYPES);
    if (!handle) return false;
    await writeTo(handle, bytes);
    fileHandle = handle;
    fileStamp = await stampOf(handle).catch(() => null);
    session.saved(handle.name);
    return true;
  } catch (error) {
    $('message').textContent = `${name} could not be saved: ${reason(error)}. The changes are kept; ` +
      'try again, or use Save As to save the list as another file.';
    return false;
  } finally {
    saving = false;
    showName();
  }
}

// handle: the file's handle, when the browser gave one (Open's picker, a dropped file).
async function openFile(file, handle = null) {
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    $('message').textContent = `${file.name} could not be read: ${reason(error)}.`;
    return;
  }
  if (!(await mayClose())) return;
  let opened = false;
  act(() => { opened = session.open(file.name, bytes); });
  if (opened) {
    fileHandle = handle;
    fileStamp = handle ? {size: file.size, lastModified: file.lastModified} : null;
  }
  prepareWorkers();
}

// Open: the browser's picker where the page may keep the file's handle, else the file input.
async function pickAndOpen() {
  if (!canPickFiles()) {
    $('open-file').click();
    return;
  }
  let handle;
  try {
    [handle] = await window.showOpenFilePicker({types: PATIENT_FILE_TYPES});
  } catch (error) {
    if (error.name !== 'AbortError') $('message').textContent = `The file could not be opened: ${reason(error)}.`;
    return;
  }
  try {
    await openFile(await handle.getFile(), handle);
  } catch (error) {
    $('message').textContent = `${handle.name} could not be read: ${reason(error)}.`;
  }
}

// Ctrl+O, Ctrl+S and Ctrl+Shift+S, as in the window.
function fileKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
  const key = event.key.toLowerCase();
  if (key === 'o' && !event.shiftKey) {
    event.preventDefault();
    if (!document.querySelector('dialog[open]')) pickAndOpen();
  } else if (key === 's') {
    event.preventDefault();
    if (!document.querySelector('dialog[open]')) saveFile(event.shiftKey);
  }
}

async function importFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  act(() => { session.importPedigree(file.name, bytes); });
}

// bytes: one Uint8Array, or a list of them that make the file one after another.
function download(name, bytes) {
  const url = URL.createObjectURL(new Blob(Array.isArray(bytes) ? bytes : [bytes], {type: 'text/plain'}));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function calculate() {
  const result = session.calculate();
  if (!result.ok) return;
  for (const output of document.querySelectorAll('[data-result]')) {
    output.textContent = result.texts[output.dataset.result];
  }
  $('results-note').textContent = result.note;
  $('chart').innerHTML = result.chart;
  $('report').innerHTML = session.reportSvg();
  $('results').hidden = false;
  $('print-report').disabled = false;
  patientListChanged();
}

// The risk file is computed by Web Workers, as many as the device has cores (at most 4: each
// holds an engine of its own), each on a consecutive share of the list; the page joins their
// lines in list order. Workers are made ahead of time, their engines compiled by the time the
// risk file is asked for.
const RISK_FILE_WORKERS = Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 4));
// A share smaller than this is not worth another worker.
const PATIENTS_PER_WORKER = 1000;
let spareWorkers = [];
let riskFileRun = null; // {workers, ...} while a risk file is computed
// How long the parts of the last risk file took, in ms (bench/web.sh reads them).
let riskFileTimings = null;

// The workers a risk file of count patients takes.
function riskFileShares(count) {
  return Math.max(1, Math.min(RISK_FILE_WORKERS, Math.floor(count / PATIENTS_PER_WORKER)));
}

// A worker of the risk file. A worker whose script or engine cannot be loaded (the server gone,
// a blocked file) reports it: at once when it is running a share, else when it is handed one.
function newWorker() {
  const worker = new Worker('worker.js');
  worker.addEventListener('error', (event) => {
    worker.failed = event.message || 'its script could not be loaded';
  });
  worker.addEventListener('message', (event) => {
    if (event.data && event.data.loadFailed) worker.failed = event.data.loadFailed;
  });
  return worker;
}

const WORKER_FAILED = 'The risk file could not be computed: the page\'s background worker (worker.js, ' +
  'corvane.js, corvane.wasm) could not be loaded. Check that the server that gave this page is ' +
  'still running, or install Corvane (it then works with no server), reload the page and try again.';

// Spare workers for the risk file of the list as it is now.
function prepareWorkers() {
  spareWorkers = spareWorkers.filter((worker) => {
    if (worker.failed) worker.terminate();
    return !worker.failed;
  });
  while (spareWorkers.length < riskFileShares(session.count())) spareWorkers.push(newWorker());
}

// Ends the risk file's run: its workers are ended (Cancel, a failure) or, when they are done,
// kept as spares.
function endRiskFile(done = false) {
  for (const worker of riskFileRun ? riskFileRun.workers : []) {
    if (done) {
      worker.onmessage = null;
      worker.onerror = null;
      spareWorkers.push(worker);
    } else {
      worker.terminate();
    }
  }
  riskFileRun = null;
  $('progress-panel').hidden = true;
  $('risk-file').disabled = false;
  prepareWorkers();
}

function showRiskProgress(written, count) {
  $('risk-progress').value = written;
  $('risk-progress-text').textContent = `${written} of ${count}`;
}

// handle: where the risk file is to be written, when the user was asked before (see riskFile).
function startRiskFile(handle) {
  const started = performance.now();
  if (!session.commitForCommand()) return;
  const count = session.count();
  const shares = riskFileShares(count);
  $('risk-progress').max = count;
  showRiskProgress(0, count);
  $('progress-panel').hidden = false;
  $('risk-file').disabled = true;
  const run = {workers: [], parts: new Array(shares), written: new Array(shares).fill(0), finished: 0,
    evaluate: 0, records: 0, lastSent: 0, handle};
  riskFileRun = run;
  const failed = (message) => {
    endRiskFile();
    $('message').textContent = message;
  };
  for (let share = 0; share < shares; ++share) {
    const first = Math.floor(count * share / shares);
    const end = Math.floor(count * (share + 1) / shares);
    const made = performance.now();
    const records = session.compactRecords(first, end - first);
    run.records += performance.now() - made;
    const worker = spareWorkers.pop() || newWorker();
    run.workers.push(worker);
    worker.onmessage = (event) => {
      if (riskFileRun !== run) return;
      const data = event.data;
      if (data.loadFailed) {
        failed(WORKER_FAILED);
        return;
      }
      if ('progress' in data) {
        run.written[share] = data.progress;
        showRiskProgress(run.written.reduce((sum, n) => sum + n, 0), count);
        return;
      }
      if (!data.ok) {
        failed(data.message);
        return;
      }
      run.parts[share] = data.bytes;
      run.evaluate = Math.max(run.evaluate, data.evaluateMs);
      run.lastSent = Math.max(run.lastSent, data.sent);
      if (++run.finished < shares) return;
      const arrived = performance.now();
      endRiskFile(true);
      saveNewFile('risks.txt', run.parts, run.handle);
      riskFileTimings = {records: run.records, post: run.posted - started - run.records, evaluate: run.evaluate,
        lastResult: performance.timeOrigin + arrived - run.lastSent, download: performance.now() - arrived,
        total: performance.now() - started};
    };
    worker.onerror = () => {
      if (riskFileRun === run) failed(WORKER_FAILED);
    };
    worker.postMessage({records, version: core.version()}, [records.buffer]);
  }
  run.posted = performance.now();
  if (run.workers.some((worker) => worker.failed)) failed(WORKER_FAILED);
}

// Risk file: where the browser can write files, the user says where before the long work starts.
async function riskFile() {
  let handle;
  if (canPickFiles()) {
    let valid = false;
    act(() => { valid = session.commitForCommand(); }, false);
    if (!valid) return;
    try {
      handle = await askWhere('risks.txt');
    } catch (error) {
      $('message').textContent = `risks.txt could not be saved: ${reason(error)}.`;
      return;
    }
    if (!handle) return;
  }
  act(() => startRiskFile(handle), false);
}

function wire() {
  $('open-file').addEventListener('change', (event) => {
    const file = event.target.files[0];
    if (file) openFile(file);
    event.target.value = '';
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (!file) return;
    // The handle is asked for during the drop event, the only time the browser gives it.
    const item = event.dataTransfer.items && event.dataTransfer.items[0];
    const asked = item && item.kind === 'file' && typeof item.getAsFileSystemHandle === 'function'
      ? item.getAsFileSystemHandle().catch(() => null) : Promise.resolve(null);
    asked.then((handle) => openFile(file, handle && handle.kind === 'file' ? handle : null));
  });
  // Open… (its label clicked, or the input behind it activated from the keyboard): the picker
  // that gives the page the file's handle, where the browser has one.
  $('open-file').addEventListener('click', (event) => {
    if (!canPickFiles()) return;
    event.preventDefault();
    pickAndOpen();
  });
  document.addEventListener('keydown', fileKey);
  // Drop zone's look while a file is dragged over the page.
  document.addEventListener('dragenter', () => document.body.classList.add('dragging'));
  document.addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', () => document.body.classList.remove('dragging'));
  $('import-file').addEventListener('change', (event) => {
    const file = event.target.files[0];
    if (file) importFile(file);
    event.target.value = '';
  });
  $('export-pedigree').addEventListener('click', () => act(() => {
    const file = session.exportPedigree($('export-format').value);
    if (file !== null) saveNewFile(file.name, file.bytes);
  }, false));
  $('open-example').addEventListener('click', async () => {
    let bytes;
    try {
      const response = await fetch('families.txt');
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
      bytes = new Uint8Array(await response.arrayBuffer());
    } catch (error) {
      $('message').textContent = 'The example (families.txt) could not be loaded: ' + error.message +
        '. Check that the server that gave this page is still running, or install Corvane (it then works ' +
        'with no server), and try again.';
      return;
    }
    if (!(await mayClose())) return;
    act(() => {
      if (session.open('families.txt', bytes)) {
        fileHandle = null;
        fileStamp = null;
      }
    });
    prepareWorkers();
  });
  $('update-reload').addEventListener('click', async () => {
    // A new build takes over only when asked, and never over unsaved changes without asking.
    if (!waitingBuild || !(await mayClose()) || !waitingBuild) return;
    reloadAsked = true;
    waitingBuild.postMessage('activate');
  });
  $('new-file').addEventListener('click', async () => {
    if (!(await mayClose())) return;
    act(() => {
      session.newFile();
      fileHandle = null;
      fileStamp = null;
    });
  });
  $('affected-nieces').addEventListener('click', () => act(() => session.affectedNieces()));
  $('affected-cousins').addEventListener('click', () => act(() => session.affectedCousins()));
  $('half-sisters').addEventListener('click', () => act(() => session.halfSisters()));
  $('genetic-testing').addEventListener('click', () => act(() => session.geneticTesting()));
  $('view-family').addEventListener('click', () => act(() => session.viewFamilyHistory(), false));
  $('undo').addEventListener('click', () => act(() => session.undo()));
  $('redo').addEventListener('click', () => act(() => session.redo()));
  document.addEventListener('keydown', historyKey);
  $('dialog-ok').addEventListener('click', () => { session.dialogAccept(); showName(); });
  $('dialog-cancel').addEventListener('click', () => { session.dialogCancel(); showName(); });
  $('relatives-dialog').addEventListener('keydown', (event) => {
    // Return is OK, as in the window's dialogs.
    if (event.key === 'Enter' && event.target.tagName === 'INPUT') {
      event.preventDefault();
      session.dialogAccept();
      showName();
    }
  });
  $('relatives-dialog').addEventListener('cancel', (event) => {
    // Escape closes as Cancel does, through the core.
    event.preventDefault();
    session.dialogCancel();
    showName();
  });
  $('family-view-close').addEventListener('click', () => $('family-view').close());
  $('save-file').addEventListener('click', () => saveFile(false));
  $('save-as').addEventListener('click', () => saveFile(true));
  $('calculate').addEventListener('click', () => act(calculate));
  $('print-report').addEventListener('click', () => window.print());
  $('risk-file').addEventListener('click', () => riskFile());
  $('risk-cancel').addEventListener('click', () => endRiskFile());
  $('first-patient').addEventListener('click', () => act(() => session.scroll(SCROLL.thumb, 1)));
  $('previous-patient').addEventListener('click', () => act(() => session.scroll(SCROLL.lineLeft, 0)));
  $('next-patient').addEventListener('click', () => act(() => session.scroll(SCROLL.lineRight, 0)));
  $('last-patient').addEventListener('click', () => act(() => session.scroll(SCROLL.thumb, session.count())));
  $('patient-number').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      act(() => session.patientNumberEdited());
    }
  });
  $('find').addEventListener('input', (event) => act(() => {
    const text = event.target.value;
    const found = text === '' || session.findContaining(text);
    $('find-status').textContent = found ? '' : core.noMatchingIdMessage();
  }));
  $('add-patient').addEventListener('click', () => act(() => session.addPatient()));
  $('remove-patient').addEventListener('click', () => act(() => session.removePatient()));
  $('sort-patients').addEventListener('click', () => act(() => session.sortPatients()));
  window.addEventListener('beforeunload', (event) => {
    if (session && session.modified()) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
}

// Recovery copies: while the list has unsaved changes, the page keeps a copy of it in the
// browser's private storage for this site (the origin private file system, folder "recovery"),
// written within 2 s of each committed change by the core's writer, so that a crash, a killed
// browser or a power loss loses nothing. Save, Discard and leaving the page with the changes
// remove it; the next start offers a copy that its page left behind. Each page has a copy of its
// own (recovery/<page>.txt) and holds a Web Lock named after it while it runs: a copy whose lock
// nobody holds was left by a page that ended.
const RECOVERY_SETTING = 'corvane.recoveryCopies'; // 'yes' or 'no', once the user answered
const RECOVERY_LEFT = 'corvane.recoveryLeft'; // copies whose page was left with the changes
const RECOVERY_DELAY_MS = 1000;
const recoveryPage = 'page-' + (crypto.randomUUID ? crypto.randomUUID() : String(Date.now()) + Math.random());
let recoveryTimer = null;
let recoveryQueue = Promise.resolve();
let recoveryFailureShown = false;

function canKeepRecoveryCopies() {
  return !!(navigator.storage && navigator.storage.getDirectory && navigator.locks && window.FileSystemFileHandle
    && FileSystemFileHandle.prototype.createWritable);
}

function recoverySetting() {
  try {
    return localStorage.getItem(RECOVERY_SETTING);
  } catch (error) {
    return null;
  }
}

function setRecoverySetting(keep) {
  try {
    localStorage.setItem(RECOVERY_SETTING, keep ? 'yes' : 'no');
  } catch (error) {
    // Storage refused: asked again next time.
  }
  $('recovery-ask').hidden = true;
  $('recovery-setting').checked = keep;
  recoverySoon();
}

async function recoveryFolder(create = true) {
  const root = await navigator.storage.getDirectory();
  return root.getDirectoryHandle('recovery', {create});
}

// After every committed change and every change of the modified mark: the copy is written (or
// removed, when nothing is unsaved) within RECOVERY_DELAY_MS.
function recoverySoon() {
  if (!session || !canKeepRecoveryCopies()) return;
  if (recoverySetting() === null) {
    // Asked once, beside the form, without stopping the user's work; nothing is kept before.
    if (session.modified()) $('recovery-ask').hidden = false;
    return;
  }
  if (recoveryTimer !== null) return;
  recoveryTimer = setTimeout(() => {
    recoveryTimer = null;
    const bytes = recoverySetting() === 'yes' ? session.recoveryCopy() : null;
    recoveryQueue = recoveryQueue.then(() => storeRecoveryCopy(bytes));
  }, RECOVERY_DELAY_MS);
}

// Writes bytes as this page's copy, or removes it when bytes is null.
async function storeRecoveryCopy(bytes) {
  const name = recoveryPage + '.txt';
  try {
    if (bytes === null) {
      // Nothing is made in the browser's storage to remove nothing.
      const folder = await recoveryFolder(false).catch(() => null);
      if (folder) {
        await folder.removeEntry(name).catch((error) => {
          if (error.name !== 'NotFoundError') throw error;
        });
      }
    } else {
      const folder = await recoveryFolder();
      // The browser writes to a copy beside the file and puts it in place on close: a crash
      // mid-write leaves the previous copy whole.
      const writable = await (await folder.getFileHandle(name, {create: true})).createWritable();
      await writable.write(bytes);
      await writable.close();
    }
    document.body.dataset.recovery = bytes === null ? 'removed' : 'written';
  } catch (error) {
    // Said once: the user's work goes on, and saving still works.
    if (!recoveryFailureShown) {
      recoveryFailureShown = true;
      $('save-note').textContent = `No recovery copy could be kept in this browser: ${reason(error)}.`;
      $('save-note').hidden = false;
    }
  }
}

// The page is left (closed, reloaded, another address) after the user chose to leave its changes:
// its copy goes. Storage calls may not finish while a page unloads, so the copy is also named in
// the settings, and the next start removes it without asking.
function recoveryLeft(event) {
  if (event.persisted || !canKeepRecoveryCopies()) return;
  try {
    const left = JSON.parse(localStorage.getItem(RECOVERY_LEFT) || '[]');
    left.push(recoveryPage + '.txt');
    localStorage.setItem(RECOVERY_LEFT, JSON.stringify(left.slice(-50)));
  } catch (error) {
    // Nothing to do: the copy is then offered at the next start.
  }
  recoveryFolder().then((folder) => folder.removeEntry(recoveryPage + '.txt')).catch(() => {});
}

// At start: the copies left by pages that ended without saving, newest first, each offered with
// the window's question. Recover takes it (the others wait for the next start), Discard removes
// it, Keep for Later leaves it.
async function offerRecovery() {
  if (!canKeepRecoveryCopies()) return;
  // This page's lock, held while it runs.
  navigator.locks.request('corvane-recovery-' + recoveryPage, () => new Promise(() => {}));
  let folder;
  let held;
  try {
    folder = await recoveryFolder(false);
    held = new Set(((await navigator.locks.query()).held || []).map((lock) => lock.name));
  } catch (error) {
    return; // no copy was ever kept here
  }
  let left = [];
  try {
    left = JSON.parse(localStorage.getItem(RECOVERY_LEFT) || '[]');
    localStorage.removeItem(RECOVERY_LEFT);
  } catch (error) {
    // The copies named there are then offered.
  }
  const copies = [];
  for await (const [name, handle] of folder.entries()) {
    if (handle.kind !== 'file' || !name.endsWith('.txt') || name === recoveryPage + '.txt') continue;
    if (held.has('corvane-recovery-' + name.slice(0, -4))) continue; // a page still open
    if (left.includes(name)) {
      await folder.removeEntry(name).catch(() => {});
      continue;
    }
    const file = await handle.getFile().catch(() => null);
    if (file) copies.push({name, file});
  }
  copies.sort((a, b) => b.file.lastModified - a.file.lastModified);
  // A copy is only ever kept after the user said yes; a browser ended at once after that answer
  // may not have stored it yet, so a copy found says it again.
  if (copies.length > 0 && recoverySetting() === null) setRecoverySetting(true);
  for (const {name, file} of copies) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const offer = session.recoveryOffer(bytes);
    if (offer === null) continue; // not a copy: left alone
    const answer = await askChoice(offer.title, offer.question, Array.from(offer.choices));
    if (answer === 1) {
      await folder.removeEntry(name).catch(() => {});
    } else if (answer === 0) {
      let recovered = false;
      act(() => { recovered = session.recover(bytes); });
      if (!recovered) continue;
      fileHandle = null;
      fileStamp = null;
      await folder.removeEntry(name).catch(() => {});
      prepareWorkers();
      showPatientList();
      break;
    }
  }
}

// The settings dialog: whether recovery copies are kept.
function openSettings() {
  $('recovery-setting').checked = recoverySetting() === 'yes';
  $('recovery-setting').disabled = !canKeepRecoveryCopies();
  $('recovery-unavailable').hidden = canKeepRecoveryCopies();
  $('settings-dialog').showModal();
}

function wireRecovery() {
  $('recovery-keep').addEventListener('click', () => setRecoverySetting(true));
  $('recovery-no').addEventListener('click', () => setRecoverySetting(false));
  $('settings').addEventListener('click', openSettings);
  $('recovery-setting').addEventListener('change', (event) => setRecoverySetting(event.target.checked));
  $('settings-close').addEventListener('click', () => $('settings-dialog').close());
  window.addEventListener('pagehide', recoveryLeft);
}

// The patient list beside the form, as in the window: number, id, age and the 10-year risk
// calculated in this session, filtered as the search is typed. A click or Return on a row opens
// that patient; the list follows every move and change of the list. Only the rows in view are
// made, so a list of 100,000 patients scrolls as one of ten.
const LIST_EXTRA_ROWS = 10; // made above and below the rows in view
let listMatches = new Int32Array(0);
let listDirty = true;
let listShowPending = false;
let listRowHeight = 0;
let listFollow = false; // the current patient's row is to be brought into view

function buildPatientList() {
  const head = $('patient-list-head');
  for (const text of Array.from(core.listHeaders())) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = text;
    head.append(th);
  }
}

// After a change of the list or of its risks: matched again, and shown once the core's call has
// returned.
function patientListChanged() {
  listDirty = true;
  showPatientListSoon();
}

function showPatientListSoon() {
  if (listShowPending) return;
  listShowPending = true;
  queueMicrotask(showPatientList);
}

function showPatientList() {
  listShowPending = false;
  if (!session) return;
  if (listDirty) {
    listMatches = session.listMatches($('list-search').value);
    listDirty = false;
  }
  const view = $('patient-list-view');
  const body = $('patient-list-rows');
  if (!listRowHeight) {
    // The height of one row, measured once on a row as the list draws it (while the list is
    // shown; a guess until then).
    body.innerHTML = '<tr><td>0</td><td><button type="button" tabindex="-1">0</button></td><td>0</td><td></td></tr>';
    listRowHeight = body.firstChild.getBoundingClientRect().height;
  }
  const rowHeight = listRowHeight || 28;
  if (listFollow) {
    listFollow = false;
    scrollListToCurrent();
  }
  const count = listMatches.length;
  const current = session.number() - 1;
  const first = Math.max(0, Math.floor(view.scrollTop / rowHeight) - LIST_EXTRA_ROWS);
  const end = Math.min(count, first + Math.ceil((view.clientHeight || 600) / rowHeight) + 2 * LIST_EXTRA_ROWS);
  $('patient-list-table').setAttribute('aria-rowcount', String(count + 1));
  const rows = [];
  if (first > 0) rows.push(spacerRow(first * rowHeight));
  // The current patient's row, or else the first in view, is the one Tab reaches.
  const currentShown = listMatches.subarray(first, end).includes(current);
  for (let at = first; at < end; ++at) {
    const index = listMatches[at];
    const row = session.listRow(index);
    const tr = document.createElement('tr');
    tr.dataset.index = String(index);
    tr.setAttribute('aria-rowindex', String(at + 2));
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = row.id;
    if (row.id === '') button.setAttribute('aria-label', `Patient ${row.number}`);
    button.tabIndex = index === current || (!currentShown && at === first) ? 0 : -1;
    if (index === current) {
      tr.className = 'current';
      button.setAttribute('aria-current', 'true');
    }
    const cells = [row.number, button, row.age, row.risk].map((content) => {
      const td = document.createElement('td');
      td.append(content);
      return td;
    });
    tr.append(...cells);
    rows.push(tr);
  }
  if (end < count) rows.push(spacerRow((count - end) * rowHeight));
  const focusedIndex = body.contains(document.activeElement) ? document.activeElement.closest('tr').dataset.index : null;
  body.replaceChildren(...rows);
  if (focusedIndex !== null) focusListRow(Number(focusedIndex));
  $('list-status').textContent = count === session.count() ? '' : `${count} of ${session.count()}`;
}

function spacerRow(height) {
  const tr = document.createElement('tr');
  tr.className = 'spacer';
  tr.setAttribute('aria-hidden', 'true');
  tr.style.height = `${height}px`;
  return tr;
}

function focusListRow(index) {
  const button = $('patient-list-rows').querySelector(`tr[data-index="${index}"] button`);
  if (button) button.focus({preventScroll: false});
}

// The current patient's row in view: after a move, unless the user is scrolling the list.
function scrollListToCurrent() {
  const at = listMatches.indexOf(session.number() - 1);
  if (at < 0 || !listRowHeight) return;
  const view = $('patient-list-view');
  const top = at * listRowHeight;
  const headHeight = $('patient-list-head').getBoundingClientRect().height;
  if (top < view.scrollTop) view.scrollTop = top;
  else if (top + listRowHeight > view.scrollTop + view.clientHeight - headHeight) {
    view.scrollTop = top + listRowHeight - view.clientHeight + headHeight;
  }
}

function openFromList(index) {
  act(() => session.scroll(SCROLL.thumb, index + 1));
  showPatientList();
  focusListRow(index);
}

// Up, Down, Page Up, Page Down, Home and End move among the rows; Return or a click opens one.
function listKey(event) {
  const tr = event.target.closest('tr');
  if (!tr || !tr.dataset.index) return;
  const at = listMatches.indexOf(Number(tr.dataset.index));
  const page = Math.max(1, Math.floor($('patient-list-view').clientHeight / (listRowHeight || 28)) - 1);
  const moves = {ArrowUp: -1, ArrowDown: 1, PageUp: -page, PageDown: page, Home: -Infinity, End: Infinity};
  if (!(event.key in moves)) return;
  event.preventDefault();
  const to = Math.max(0, Math.min(listMatches.length - 1, at + moves[event.key]));
  const index = listMatches[to];
  const view = $('patient-list-view');
  const top = to * (listRowHeight || 28);
  if (top < view.scrollTop || top > view.scrollTop + view.clientHeight - 2 * (listRowHeight || 28)) {
    view.scrollTop = Math.max(0, top - view.clientHeight / 2);
  }
  showPatientList();
  for (const button of $('patient-list-rows').querySelectorAll('button')) button.tabIndex = -1;
  const button = $('patient-list-rows').querySelector(`tr[data-index="${index}"] button`);
  if (button) {
    button.tabIndex = 0;
    button.focus();
  }
}

function wirePatientList() {
  buildPatientList();
  $('list-search').addEventListener('input', () => {
    patientListChanged();
    queueMicrotask(() => { $('patient-list-view').scrollTop = 0; });
  });
  $('list-search').addEventListener('keydown', (event) => {
    // Return opens the first patient that matches; Down goes to the list.
    if (event.key === 'Enter' && listMatches.length > 0) {
      event.preventDefault();
      openFromList(listMatches[0]);
    } else if (event.key === 'ArrowDown' && listMatches.length > 0) {
      event.preventDefault();
      const button = $('patient-list-rows').querySelector('button[tabindex="0"]')
        || $('patient-list-rows').querySelector('button');
      if (button) button.focus();
    }
  });
  $('patient-list-rows').addEventListener('click', (event) => {
    const tr = event.target.closest('tr');
    if (tr && tr.dataset.index) openFromList(Number(tr.dataset.index));
  });
  $('patient-list-rows').addEventListener('keydown', listKey);
  $('patient-list-view').addEventListener('scroll', showPatientListSoon, {passive: true});
  $('show-list').addEventListener('click', () => {
    const shown = document.body.classList.toggle('list-shown');
    $('show-list').setAttribute('aria-expanded', String(shown));
    showPatientList();
    if (shown) $('list-search').focus();
  });
  window.addEventListener('resize', showPatientListSoon);
}

// The installed page: the service worker keeps the site for use with no server. A new build on
// the server is installed beside the running one, and the page offers to reload into it.
let waitingBuild = null;
let reloadAsked = false;

function offerUpdate(worker) {
  waitingBuild = worker;
  $('update-panel').hidden = false;
}

function registerServiceWorker() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloadAsked) window.location.reload();
  });
  navigator.serviceWorker.register('sw.js').then((registration) => {
    if (registration.waiting && navigator.serviceWorker.controller) offerUpdate(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        // The first build installed is simply the page's; a later one is offered.
        if (worker.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(worker);
      });
    });
    // A page kept open for days still hears of a new build.
    setInterval(() => registration.update().catch(() => {}), 60 * 60 * 1000);
  }).catch(() => {
    // Served where a service worker is not allowed (plain http from another computer): the page
    // works as long as the server does.
  });
}

// The engine could not be loaded: said on the page instead of a page that never gets ready.
function engineFailed(what) {
  $('message').textContent = `Corvane could not start: ${what} could not be loaded. Check that the server ` +
    'that gave this page is still running (or that no filter blocks WebAssembly), then reload the page.';
  document.body.dataset.ready = 'failed';
}

if (typeof CorvaneModule !== 'function') {
  engineFailed('its engine (corvane.js)');
} else {
  startPage();
}

function startPage() {
  registerServiceWorker();
  CorvaneModule().catch((error) => {
    engineFailed('its engine (corvane.wasm)' + (error && error.message ? ` (${error.message})` : ''));
    return null;
  }).then((module) => {
    if (!module) return;
    core = module;
    fields = Array.from(core.fields());
    buildForm();
    session = new core.Session(page);
    wire();
    wirePatientList();
    wireRecovery();
    session.start();
    showName();
    showHistory();
    offerRecovery();
    $('version').textContent = 'Version ' + core.version() + '.';
    document.body.dataset.ready = 'true';
  });
}
