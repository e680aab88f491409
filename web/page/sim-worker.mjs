// The page's simulator: ngspice in WebAssembly, in a module worker of its own, loaded with the
// first deck. The page posts { id, deck } and hears:
//   { type: 'started', id }        the engine is up and this deck runs now (the time limit starts)
//   { type: 'done', id, vectors, info, errors }   the run ended: vectors { time, out, cap } (each
//                                  a Float64Array, or null where the run saved no such vector),
//                                  what ngspice printed and its error lines
//   { type: 'fault', id, errors }  ngspice ended with a fatal error (its process is gone: the page
//                                  ends this worker and starts another for the next deck)
//   { type: 'failed', id, error }  the engine could not be loaded or started
//   { type: 'unavailable', id, error }  a file of the engine did not arrive: error is the sentence
//                                  the user reads
// The page keeps the time limit and ends a worker that runs past it.

const kEngine = new URL('./engine/eecircuit-engine.mjs', import.meta.url);
// How often a run is looked at for the fatal error that ends ngspice without an answer.
const kFaultPoll = 25;
// How long a file of the engine may keep the worker waiting for its next bytes.
const kArrivalLimit = 5000;

let engine = null;

// The run going on, and the lines the simulator has printed during it. ngspice reports a fatal
// error as a printed line and then ends its process, which can keep this worker busy for long:
// the line is passed on as it is printed, so the page need not wait for the end. What the engine
// prints is its own chatter, which the page reads in each run's answer: the console keeps it at
// its debugging level, never as the page's warnings or errors.
let running = null;
const chatter = console.debug.bind(console);
for (const method of ['log', 'error', 'warn']) {
  console[method] = (...args) => {
    chatter(...args);
    if (!running) return;
    const text = args.join(' ');
    running.printed.push(text);
    if (text.includes('fatal error') && !running.faulted) {
      running.faulted = true;
      self.postMessage({ type: 'fault', id: running.id, errors: running.printed });
    }
  };
}

// The engine's WebAssembly, which its script fetches from beside itself once the script has
// arrived and started: asked for at once instead, so that both files arrive together, and handed
// to the script's own fetch when it asks.
const kEngineWasm = new URL('./engine/spice.wasm', import.meta.url).href;
let engineWasm = null;
const siteFetch = self.fetch.bind(self);
self.fetch = (resource, init) => {
  const url = new URL(String(resource instanceof Request ? resource.url : resource),
                      kEngine).href;
  if (url === kEngineWasm && engineWasm) {
    const early = engineWasm;
    engineWasm = null;
    return early;
  }
  return siteFetch(resource, init);
};

// A file of the engine that did not arrive: its message is the sentence the user reads.
class Unavailable extends Error {}

// The file at `url` as a response of its own, passed on as it arrives; when it does not come, or
// stops coming for kArrivalLimit, or comes as an error of the server, `fail` hears why (an
// Unavailable) and the response, or its body, fails with the same.
async function Arrived(url, fail) {
  const name = new URL(url).pathname.split('/').slice(-2).join('/');
  const control = new AbortController();
  const failWith = (error) => {
    fail(error);
    return error;
  };
  // A wait for the network (the answer, then each piece of the file) ends after kArrivalLimit.
  const inTime = (promise) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      // Settled first: the fetch's own failure on the abort comes after.
      reject(new Unavailable(`The simulator could not be loaded: ${name} did not arrive within `
                             + `${kArrivalLimit / 1000} s.`));
      control.abort();
    }, kArrivalLimit);
    promise.then(resolve, reject).finally(() => clearTimeout(timer));
  });
  let response;
  try {
    response = await inTime(siteFetch(url, { credentials: 'same-origin', signal: control.signal }));
  } catch (error) {
    // Else the network is gone, and no copy of the simulator was kept for use without it.
    throw failWith(error instanceof Unavailable ? error : new Unavailable(
      'The simulator could not be loaded: the network cannot be reached and the simulator has '
      + 'not been kept for use offline yet.'));
  }
  if (!response.ok) {
    throw failWith(new Unavailable(`The simulator could not be loaded: ${name}: `
                                   + `${response.status} ${response.statusText}`.trim() + '.'));
  }
  const reader = response.body.getReader();
  const body = new ReadableStream({
    async pull(stream) {
      try {
        const { done, value } = await inTime(reader.read());
        if (done) stream.close();
        else stream.enqueue(value);
      } catch (error) {
        stream.error(failWith(error instanceof Unavailable ? error : new Unavailable(
          `The simulator could not be loaded: ${name} broke off (${error.message ?? error}).`)));
      }
    },
    cancel: (reason) => reader.cancel(reason),
  });
  return new Response(body, { headers: response.headers });
}

async function Engine() {
  if (!engine) {
    engine = (async () => {
      // Any file that did not arrive ends the start at once.
      let fail;
      const failed = new Promise((resolve, reject) => (fail = reject));
      failed.catch(() => {});
      engineWasm = Arrived(kEngineWasm, fail);
      // A failed early fetch is reported through `failed`, with the script's.
      engineWasm.catch(() => {});
      // The script is read whole first: the import then finds it kept, in the site's worker or
      // the browser's cache.
      const script = await Arrived(kEngine.href, fail);
      await Promise.race([script.arrayBuffer(), failed]);
      const { Simulation } = await import(kEngine.href);
      const sim = new Simulation();
      await Promise.race([sim.start(), failed]);
      return sim;
    })();
    // A failed start is tried again with the next deck.
    engine.catch(() => {
      engine = null;
      engineWasm = null;
    });
  }
  return engine;
}

function Vector(result, name) {
  const entry = result?.data?.find((d) => d.name === name);
  return entry ? Float64Array.from(entry.values) : null;
}

// The fatal error ngspice reports before its process ends.
function Fatal(sim) {
  const errors = sim.getError();
  return errors.some((line) => line.includes('fatal error')) ? errors : null;
}

// ngspice stays in this worker for the next deck: the `quit` that ends a control block's batch
// run in a process of its own would end it here, and the run would never answer.
function KeepRunning(deck) {
  if (!/^\.control\b/im.test(deck)) return deck;
  return deck.split('\n').filter((line) => line.trim().toLowerCase() !== 'quit').join('\n');
}

async function Run(id, deck) {
  let sim;
  try {
    sim = await Engine();
  } catch (error) {
    if (error instanceof Unavailable) {
      self.postMessage({ type: 'unavailable', id, error: error.message });
    } else {
      self.postMessage({ type: 'failed', id, error: `The simulator could not start: ${error}` });
    }
    return;
  }
  self.postMessage({ type: 'started', id });
  running = { id, printed: [], faulted: false };
  sim.setNetList(KeepRunning(deck));
  let watch = 0;
  const fault = new Promise((resolve) => {
    watch = setInterval(() => {
      const errors = Fatal(sim);
      if (errors) resolve({ fatal: errors });
    }, kFaultPoll);
  });
  try {
    const result = await Promise.race([sim.runSim(), fault]);
    if (running.faulted) return;
    if (result?.fatal) {
      self.postMessage({ type: 'fault', id, errors: result.fatal });
      return;
    }
    const vectors = {
      time: Vector(result, 'time'),
      out: Vector(result, 'v(out)'),
      cap: Vector(result, 'v(cap)'),
    };
    const transfer = Object.values(vectors).filter((v) => v).map((v) => v.buffer);
    self.postMessage({ type: 'done', id, vectors, info: sim.getInfo(), errors: sim.getError() },
                     transfer);
  } catch (error) {
    if (!running.faulted) {
      self.postMessage({ type: 'fault', id, errors: [...sim.getError(), String(error)] });
    }
  } finally {
    clearInterval(watch);
    running = null;
  }
}

// One deck at a time: the page posts the next one after the answer to the last.
self.addEventListener('message', (event) => {
  const { id, deck } = event.data;
  Run(id, deck);
});
