// The sketches folder's store: /sketches in the module's memory file system, kept in
// IndexedDB one file at a time. A save, an upload or a delete writes only the files it
// changed, each in a transaction of its own, so two pages of the same origin never write
// back (and so delete) each other's files; reading the store brings in what other pages
// saved. The database keeps Emscripten's IDBFS layout (database named after the folder,
// version 21, object store FILE_DATA keyed by the absolute path, values
// { timestamp, mode, contents }), so the files stored by earlier versions of the page are
// read as they are and nothing needs migrating.

// The longest file a save writes: the 402 records with every field at its longest text
// (16-bit integers "-32768", floats of 15 significant digits with a three-digit exponent
// "-1.23456789012345E-308", a quoted kind), each ended by CR LF:
//   record 1 and 202: 6 + 1 + 6 + 2 = 15 bytes; records 2-201: 22 + 1 + 22 + 1 + 6 + 2 = 54;
//   records 203-402: 3 x 6 + 22 + 3 + 5 x 22 + 9 commas + 2 = 164;
//   15 + 200 x 54 + 15 + 200 x 164 = 43,630 bytes.
// After record 402 a save may write the construction's section, which readers take up to
// 3 MiB (kMaxSectionBytes, sketch/construction_file.h). An upload larger than both together
// (3,189,358 bytes) is no sketch.
export const MAX_SKETCH_BYTES = 43630 + 3 * 1024 * 1024;

const STORE = 'FILE_DATA';
const VERSION = 21;
// A store that neither finishes nor fails a write in this time has refused it.
const ANSWER_MS = 15000;

const isHidden = (name) => name[0] === '.';

// The opener the module's IDBFS calls (IDBFS.getDB), replaced by one whose failures reach
// the caller: the library's own loses the error of a refused or blocked open. The store
// goes through IDBFS.getDB and its cache IDBFS.dbs, so there is one connection per page.
function installOpener(IDBFS) {
  const opening = {}; // name -> { waiting: callbacks, blocked }
  IDBFS.getDB = (name, callback) => {
    const cached = IDBFS.dbs[name];
    if (cached) return callback(null, cached);
    const pending = opening[name];
    if (pending) {
      if (pending.blocked) return callback(pending.blocked);
      pending.waiting.push(callback);
      return undefined;
    }
    const state = opening[name] = { waiting: [callback], blocked: null };
    const answer = (err, db) => {
      for (const f of state.waiting.splice(0)) f(err, db);
    };
    let req;
    try {
      req = indexedDB.open(name, IDBFS.DB_VERSION || VERSION);
    } catch (e) {
      delete opening[name];
      return answer(e);
    }
    req.onupgradeneeded = () => {
      const db = req.result;
      const files = db.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE)
                                                         : db.createObjectStore(STORE);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = () => {
      delete opening[name];
      const db = req.result;
      const forget = () => {
        if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name];
      };
      // Another page upgrading the database: let it, and open again next time.
      db.onversionchange = () => {
        forget();
        db.close();
      };
      db.onclose = forget;
      IDBFS.dbs[name] = db;
      answer(null, db);
    };
    req.onerror = (e) => {
      e.preventDefault();
      delete opening[name];
      answer(req.error || new Error('the sketches store could not be opened'));
    };
    // Another page holds the database at an older version: the writes waiting now fail,
    // and so do those that come while it is held; the open goes on, for later writes.
    req.onblocked = () => {
      state.blocked = new Error('the sketches store is held by another page');
      answer(state.blocked);
    };
    return undefined;
  };
}

export class SketchStore {
  // FS: the module's file system with root mounted; refused(): a write was refused (the
  // page shows "File Error").
  constructor(FS, root, refused) {
    this.FS = FS;
    this.root = root;
    this.refused = refused;
    this.IDBFS = FS.filesystems.IDBFS;
    installOpener(this.IDBFS);
    // What the store holds as far as this page knows: path -> { time, node } of the local
    // copy that matches it. A local file that differs from its entry is this page's change.
    this.known = new Map();
    this.queue = Promise.resolve();
  }

  // ---- IndexedDB ----------------------------------------------------------------------------

  db() {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('the sketches store did not open')), ANSWER_MS);
      try {
        this.IDBFS.getDB(this.root, (err, db) => {
          clearTimeout(timer);
          if (err) reject(err);
          else resolve(db);
        });
      } catch (e) {
        clearTimeout(timer);
        reject(e);
      }
    });
  }

  // One transaction: work(store) issues its requests; resolves with what work returns
  // once the transaction has committed, rejects when it aborts, fails or never answers.
  async transaction(mode, work) {
    const db = await this.db();
    return new Promise((resolve, reject) => {
      let tx, result;
      const timer = setTimeout(() => fail(new Error('the sketches store did not answer')), ANSWER_MS);
      const fail = (err) => {
        clearTimeout(timer);
        // A connection that failed once is opened again for the next write.
        if (this.IDBFS.dbs[this.root] === db) delete this.IDBFS.dbs[this.root];
        reject(err);
      };
      try {
        tx = db.transaction([STORE], mode);
        tx.oncomplete = () => {
          clearTimeout(timer);
          resolve(result);
        };
        tx.onabort = () => fail(tx.error || new Error('the write was aborted'));
        result = work(tx.objectStore(STORE));
      } catch (e) {
        try {
          tx?.abort();
        } catch {
          // already finished
        }
        fail(e);
      }
    });
  }

  // Every entry of the store: Map path -> { timestamp, mode, contents }.
  async readAll() {
    const entries = new Map();
    await this.transaction('readonly', (store) => {
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        entries.set(String(c.key), c.value);
        c.continue();
      };
    });
    return entries;
  }

  // ---- The folder ---------------------------------------------------------------------------

  local(path) {
    try {
      const node = this.FS.lookupPath(path).node;
      const st = this.FS.stat(path);
      return { node, mode: st.mode, time: new Date(st.mtime).getTime() };
    } catch {
      return null;
    }
  }

  unchanged(path, l = this.local(path)) {
    const k = this.known.get(path);
    return !!l && !!k && k.node === l.node && k.time === l.time;
  }

  // The folder's entries below root, hidden names (a save's temporary files) left out.
  scan() {
    const out = new Map();
    const walk = (dir) => {
      for (const name of this.FS.readdir(dir)) {
        if (name === '.' || name === '..' || isHidden(name)) continue;
        const path = `${dir}/${name}`;
        const l = this.local(path);
        if (!l) continue;
        out.set(path, l);
        if (this.FS.isDir(l.mode)) walk(path);
      }
    };
    walk(this.root);
    return out;
  }

  // ---- Reading: the store into the folder ------------------------------------------------------

  // Brings into the folder what the store holds (other pages' saves included); this page's
  // own changes not yet written stay. Rejects when the store cannot be read.
  load() {
    return this.enqueue(async () => {
      const entries = await this.readAll();
      const FS = this.FS;
      const paths = [...entries.keys()].filter((p) => p.startsWith(`${this.root}/`)).sort();
      for (const path of paths) {
        const e = entries.get(path);
        const time = new Date(e.timestamp).getTime();
        const l = this.local(path);
        if (l && !this.unchanged(path, l)) {
          // This page's own change, or a folder it already has.
          if (FS.isDir(l.mode)) this.known.set(path, { node: l.node, time: l.time });
          continue;
        }
        if (l && this.known.get(path).time === time) continue;
        // Earlier versions took uploads of any size: such a file is no sketch, and stays out.
        if (e.contents?.length > MAX_SKETCH_BYTES) continue;
        try {
          if (FS.isDir(e.mode)) {
            FS.mkdirTree(path, e.mode);
          } else {
            FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
            FS.writeFile(path, e.contents instanceof Uint8Array ? e.contents : new Uint8Array(e.contents ?? []));
            FS.utime(path, time, time);
          }
          const now = this.local(path);
          if (now) this.known.set(path, { node: now.node, time: now.time });
        } catch (err) {
          console.warn(`Horodisk: ${path} could not be read from the store`, err);
        }
      }
      // Gone from the store (deleted by another page): gone here too, unless changed here.
      for (const path of [...this.known.keys()].reverse()) {
        if (entries.has(path)) continue;
        const l = this.local(path);
        if (l && !this.unchanged(path, l)) continue;
        this.known.delete(path);
        if (!l) continue;
        try {
          if (FS.isDir(l.mode)) FS.rmdir(path);
          else FS.unlink(path);
        } catch {
          // a folder with files of this page's own stays
        }
      }
    });
  }

  // ---- Writing: the folder's changes into the store ---------------------------------------------

  // Writes what this page changed in the folder since the last flush, each file in its own
  // transaction. A refused write is reported once per flush, and its file leaves the folder
  // (the next reading brings back what the store still holds), so that the folder shows
  // what was stored. Resolves to whether everything was stored.
  flush() {
    return this.enqueue(async () => {
      const now = this.scan();
      const writes = [];
      for (const [path, l] of now) {
        if (this.unchanged(path, l)) continue;
        if (this.FS.isDir(l.mode) && this.known.has(path)) continue;
        writes.push({ path, l });
      }
      const deletes = [...this.known.keys()].filter((p) => !now.has(p)).reverse();
      let ok = true;
      for (const { path, l } of writes) {
        try {
          const entry = { timestamp: new Date(l.time), mode: l.mode };
          if (!this.FS.isDir(l.mode)) entry.contents = this.FS.readFile(path);
          await this.transaction('readwrite', (store) => {
            store.put(entry, path);
          });
          this.known.set(path, { node: l.node, time: l.time });
        } catch (err) {
          ok = false;
          console.warn(`Horodisk: ${path} was not stored`, err);
          this.drop(path);
        }
      }
      for (const path of deletes) {
        try {
          await this.transaction('readwrite', (store) => {
            store.delete(path);
          });
          this.known.delete(path);
        } catch (err) {
          ok = false;
          console.warn(`Horodisk: ${path} was not removed from the store`, err);
        }
      }
      if (!ok) this.refused();
      return ok;
    });
  }

  drop(path) {
    this.known.delete(path);
    try {
      if (!this.FS.isDir(this.FS.stat(path).mode)) this.FS.unlink(path);
    } catch {
      // already gone
    }
  }

  // ---- Uploads ----------------------------------------------------------------------------------

  // Files chosen in the browser into folder, then stored. A name that is no sketch's, a
  // file larger than any sketch and a file that cannot be read are refused with "File Error"
  // before anything is stored.
  // onWritten(name) hears of each file put into the folder, before the store has it.
  async upload(files, folder, refusedOne, onWritten = () => {}) {
    for (const f of files) {
      const name = String(f.name).split(/[\\/]/).pop();
      if (!/\.hdk$/i.test(name) || isHidden(name) || f.size > MAX_SKETCH_BYTES) {
        refusedOne();
        continue;
      }
      try {
        const bytes = new Uint8Array(await f.arrayBuffer());
        if (bytes.length > MAX_SKETCH_BYTES) throw new Error('the file grew');
        this.FS.writeFile(`${folder}/${name}`, bytes);
        onWritten(name);
      } catch {
        refusedOne();
      }
    }
    return this.flush();
  }

  enqueue(job) {
    const run = this.queue.then(job);
    this.queue = run.catch(() => {});
    return run;
  }
}
