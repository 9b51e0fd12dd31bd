// A worker of the page: its own copy of the module (from the compiled module
// the page sends), fitting the zones or plan replicates it is given. Runs
// after the module's script, which defines createDogpopEngine, and
// module_calls.js.
'use strict';
let engine = null;
let resultBuffer = 0, resultSize = 0;

// Room in the module's memory for one result, kept from task to task.
function useResultSize(size) {
  if (resultSize !== size) {
    if (resultBuffer) engine._free(resultBuffer);
    resultBuffer = engine._malloc(size);
    resultSize = size;
  }
}

// One task: returns a copy of the result's bytes.
function run(task) {
  if (task.kind === 'zone') {
    useResultSize(engine._dogpop_web_zone_analysis_size());
    dogpopCalls.answer(engine, engine._dogpop_web_fit_zone(task.index, task.curves ? 1 : 0, resultBuffer));
  } else {
    useResultSize(engine._dogpop_web_replicate_size());
    dogpopCalls.answer(engine, engine._dogpop_web_plan_replicate(task.index, resultBuffer));
  }
  return engine.HEAPU8.slice(resultBuffer, resultBuffer + resultSize).buffer;
}

let ready = null;
self.onmessage = async (event) => {
  const m = event.data;
  try {
    if (m.type === 'start') {
      ready = dogpopCalls.instance(m.module).then(e => { engine = e; });
      await ready;
      self.postMessage({type: 'started'});
    } else if (m.type === 'read') {
      await ready;
      const reply = dogpopCalls.read(engine, m.kind, m);
      if (!reply.ok) throw new Error(reply.messages.join('\n'));
      self.postMessage({type: 'read'});
    } else if (m.type === 'task') {
      const bytes = run(m.task);
      self.postMessage({type: 'done', task: m.task, bytes}, [bytes]);
    }
  } catch (e) {
    self.postMessage({type: 'failed', message: String(e && e.message || e)});
  }
};
