// A static file server for the browser build on localhost.
//
//   node scripts/web-serve.js FOLDER [--port N] [--mount /PREFIX=FOLDER]...
//
// Serves FOLDER at / and each mounted folder under its prefix, with the content types browsers
// need (wasm is only compiled while it downloads when it comes as application/wasm). The browser
// tests start one from their own code through serve().
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const kTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".json": "application/json", ".png": "image/png", ".jpg": "image/jpeg", ".bin": "application/octet-stream",
  ".script": "text/plain; charset=utf-8",
};

// Resolves with the listening server. `mounts` maps URL prefixes ("/" included) to folders.
function serve(mounts, port) {
  const prefixes = Object.keys(mounts).sort((a, b) => b.length - a.length);
  const server = http.createServer((request, response) => {
    const address = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const prefix = prefixes.find((p) => address.startsWith(p));
    const root = path.resolve(mounts[prefix]);
    let file = path.resolve(root, address.slice(prefix.length));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
        return;
      }
      response.writeHead(200, {
        "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
        "Content-Length": bytes.length,
        "Cache-Control": "no-cache",
      });
      response.end(bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const args = process.argv.slice(2);
  const mounts = {};
  let port = 8080;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--port") port = Number(args[++i]);
    else if (args[i] === "--mount") {
      const [prefix, folder] = args[++i].split("=");
      mounts[prefix.endsWith("/") ? prefix : prefix + "/"] = folder;
    } else mounts["/"] = args[i];
  }
  if (!mounts["/"]) {
    console.error("usage: node scripts/web-serve.js FOLDER [--port N] [--mount /PREFIX=FOLDER]...");
    process.exit(2);
  }
  serve(mounts, port).then(() => console.log(`Kestrel Run: http://localhost:${port}/ (Ctrl+C ends)`));
}
