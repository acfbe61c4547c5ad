// The page's side of the browser build, put in front of the program's script.
//
// Before the game starts: core.bin, and every pack that packs.json beside the page lists
// ({"packs": ["name.bin", ...]}), is fetched while the program loads, a progress bar filling
// the canvas, and written to /packs of the in-memory file system. A pack that cannot be fetched
// is named on the page and the game starts without it. The page's address chooses how the game
// starts:
//   ?mission=NAME[&chopper=NAME][&weapon=NAME]...   straight into a mission
//   ?script=URL                                       an input script, as headless runs run it
//
// The program calls back through the Module.kestrel* functions below.

Module.canvas = document.getElementById("canvas");
Module.noInitialRun = true;
Module.print = (text) => console.log(text);
// What the game reports on standard error (a refusal, a file it cannot write) is for the player.
Module.printErr = (text) => {
  console.error(text);
  kestrelProblem(text);
};
Module.kestrelCanvasShots = {};
Module.kestrelDownloads = [];

const kestrelPacksFolder = "/packs";

Module.preRun = [() => {
  ENV.KESTREL_DATA_DIR = kestrelPacksFolder;
  ENV.XDG_DOCUMENTS_DIR = "/documents";
}];

function kestrelProblem(text) {
  const line = document.createElement("span");
  line.textContent = text;
  const problems = document.getElementById("problems");
  if (problems.childNodes.length > 0) problems.appendChild(document.createElement("br"));
  problems.appendChild(line);
}

// The canvas at the picture's size, shown at the largest whole scale that fits the page.
function kestrelFitCanvas() {
  const canvas = Module.canvas;
  const room = window.innerHeight - 80;
  const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / canvas.width, room / canvas.height)));
  canvas.style.width = canvas.width * scale + "px";
  canvas.style.height = canvas.height * scale + "px";
}
window.addEventListener("resize", kestrelFitCanvas);
kestrelFitCanvas();

Module.kestrelShowPicture = (rgba, width, height) => {
  const canvas = Module.canvas;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    kestrelFitCanvas();
  }
  const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
  canvas.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
};

Module.kestrelOfferDownload = (bytes, name) => {
  const type = name.toLowerCase().endsWith(".jpg") ? "image/jpeg" : "application/octet-stream";
  const address = URL.createObjectURL(new Blob([bytes], {type: type}));
  const link = document.createElement("a");
  link.href = address;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(address), 60000);
  Module.kestrelDownloads.push(name);
};

// The saved items whose keys are plain names, as "key=value" lines (the player's settings).
Module.kestrelLocalStorageText = () => {
  let text = "";
  try {
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      const value = localStorage.getItem(key);
      if (/^[A-Za-z0-9]+$/.test(key) && !/[\r\n]/.test(value)) text += key + "=" + value + "\n";
    }
  } catch (error) {
    // Storage the browser refuses (private modes, blocked cookies): the defaults.
  }
  return text;
};

Module.kestrelSetLocalStorageItem = (key, value) => {
  try {
    localStorage.setItem(key, value);
  } catch (error) {
    // Full or refused: the setting lasts for this visit only.
  }
};

// What the game shows now, as a scripted run's `state` line describes it.
Module.kestrelDescribeState = () => JSON.parse(UTF8ToString(Module._kestrel_describe_state()));

Module.kestrelFinished = (status) => {
  Module.kestrelExitStatus = status;
  document.body.dataset.finished = String(status);
  if (status !== 0) {
    kestrelProblem("The game stopped (status " + status + ").");
  } else {
    document.getElementById("keys").textContent = "The game has ended. Reload the page to play again.";
  }
};

function kestrelDrawProgress(fraction) {
  const canvas = Module.canvas;
  const context = canvas.getContext("2d");
  context.fillStyle = "#000";
  context.fillRect(0, 0, canvas.width, canvas.height);
  const width = canvas.width - 40;
  const top = Math.floor(canvas.height / 2) - 6;
  context.fillStyle = "#8c8";
  context.font = "12px sans-serif";
  context.textAlign = "center";
  context.fillText("Loading Kestrel Run", canvas.width / 2, top - 10);
  context.strokeStyle = "#888";
  context.strokeRect(20.5, top + 0.5, width - 1, 11);
  context.fillStyle = "#d8a040";
  context.fillRect(22, top + 2, Math.round((width - 4) * Math.min(1, fraction)), 8);
}

// The names of the packs to fetch: core.bin first, then those packs.json lists.
async function kestrelPackNames() {
  const names = ["core.bin"];
  let response;
  try {
    response = await fetch("packs.json", {cache: "no-cache"});
  } catch (error) {
    return names;
  }
  if (response.status === 404) return names;
  try {
    if (!response.ok) throw new Error("status " + response.status);
    const listed = (await response.json()).packs;
    if (!Array.isArray(listed)) throw new Error("no list of packs");
    for (const name of listed) {
      if (typeof name === "string" && /^[A-Za-z0-9_.-]+\.bin$/i.test(name) && !names.includes(name)) {
        names.push(name);
      } else {
        kestrelProblem("packs.json names a pack that cannot be loaded: " + JSON.stringify(name));
      }
    }
  } catch (error) {
    kestrelProblem("packs.json cannot be read (" + error.message + "); only core.bin is loaded.");
  }
  return names;
}

// Fetches every pack, while the program itself loads; the bar follows the bytes of the packs
// whose sizes are known. Resolves with the packs that arrived, as [name, bytes].
async function kestrelFetchPacks(names) {
  const done = new Array(names.length).fill(0);
  const sizes = new Array(names.length).fill(0);
  const progress = () => {
    let fraction = 0;
    for (let i = 0; i < names.length; ++i) fraction += sizes[i] > 0 ? Math.min(1, done[i] / sizes[i]) : 0;
    kestrelDrawProgress(fraction / names.length);
  };
  progress();
  const packs = await Promise.all(names.map(async (name, index) => {
    try {
      const response = await fetch(name);
      if (!response.ok) throw new Error("status " + response.status);
      sizes[index] = Number(response.headers.get("Content-Length")) || 0;
      const parts = [];
      let length = 0;
      const reader = response.body.getReader();
      for (;;) {
        const {done: finished, value} = await reader.read();
        if (finished) break;
        parts.push(value);
        length += value.length;
        done[index] = length;
        progress();
      }
      const bytes = new Uint8Array(length);
      let offset = 0;
      for (const part of parts) {
        bytes.set(part, offset);
        offset += part.length;
      }
      sizes[index] = done[index] = Math.max(1, length);
      progress();
      return [name, bytes];
    } catch (error) {
      kestrelProblem("The pack " + name + " could not be loaded (" + error.message + "); the game starts without it.");
      return null;
    }
  }));
  return packs.filter((pack) => pack !== null);
}

const kestrelPacks = kestrelPackNames().then(kestrelFetchPacks);

// The program's arguments for the page's address; the script, if any, is fetched first.
async function kestrelArguments() {
  const query = new URLSearchParams(window.location.search);
  const args = [];
  const script = query.get("script");
  if (script !== null) {
    const response = await fetch(script, {cache: "no-cache"});
    if (!response.ok) throw new Error("the script " + script + " cannot be fetched (status " + response.status + ")");
    FS.writeFile("/input.script", new Uint8Array(await response.arrayBuffer()));
    args.push("--script", "/input.script");
  }
  const mission = query.get("mission");
  if (mission !== null) {
    args.push("--mission", mission);
    if (query.get("chopper") !== null) args.push("--chopper", query.get("chopper"));
    for (const weapon of query.getAll("weapon")) args.push("--weapon", weapon);
  }
  return args;
}

Module.onRuntimeInitialized = async () => {
  let args;
  try {
    args = await kestrelArguments();
  } catch (error) {
    kestrelProblem("The game cannot start: " + error.message + ".");
    Module.kestrelFinished(2);
    return;
  }
  FS.mkdirTree(kestrelPacksFolder);
  // (No destructuring in for-of: emscripten 3.1.6's minifier mangles it.)
  for (const pack of await kestrelPacks) FS.writeFile(kestrelPacksFolder + "/" + pack[0], pack[1]);
  Module.canvas.focus();
  callMain(args);
};
