// Calls into the module shared by the page and its workers: texts in and
// out of the module's memory, and step 1 of a run (reading the survey file
// or design file and the options), which every copy of the module takes.
'use strict';
const dogpopCalls = {
  cString(e, text) {
    const size = e.lengthBytesUTF8(text) + 1;
    const at = e._malloc(size);
    e.stringToUTF8(text, at, size);
    return at;
  },
  withStrings(e, texts, call) {
    const pointers = texts.map(t => dogpopCalls.cString(e, t));
    try { return call(...pointers); } finally { pointers.forEach(p => e._free(p)); }
  },
  // The text a call returned, all of its bytes (a zone's name may hold a
  // NUL, which would end a C string early; the CSV report's leading
  // byte-order mark, which spreadsheets need, is kept); an Error with the
  // module's lines when the call failed.
  answer(e, at) {
    const text = new TextDecoder('utf-8', {ignoreBOM: true}).decode(e.HEAPU8.subarray(at, at + e._dogpop_web_returned_size()));
    if (!e._dogpop_web_returned_ok()) {
      const error = new Error(text);
      error.lines = text.split('\n');
      throw error;
    }
    return text;
  },
  // kind 'zone': input {bytes, options, name}; 'plan': {text, options, name}.
  // Returns the module's reply {ok, messages, count, jobs, max_jobs}.
  read(e, kind, input) {
    if (kind === 'zone') {
      const bytes = input.bytes;
      const at = e._malloc(Math.max(1, bytes.length));
      if (!at) throw new Error('dogpop: the file is too large for the page; use the dogpop command');
      e.HEAPU8.set(bytes, at);
      try {
        return JSON.parse(dogpopCalls.withStrings(e, [input.options, input.name], (o, n) =>
          dogpopCalls.answer(e, e._dogpop_web_read_survey(at, bytes.length, o, n))));
      } finally { e._free(at); }
    }
    return JSON.parse(dogpopCalls.withStrings(e, [input.text, input.options, input.name], (t, o, n) =>
      dogpopCalls.answer(e, e._dogpop_web_read_plan(t, o, n))));
  },
  // An engine instance of the module compiled once.
  instance(module) {
    return createDogpopEngine({
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(module, imports).then(instance => done(instance, module));
        return {};
      },
    });
  },
};
