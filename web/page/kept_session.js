// The page's current sketch kept across reloads, one per tab: everything a save would
// write (records, construction, log), the sketch's file and the bytes of its last save, as
// the engine's sessionText() gives them. sessionStorage names the tab (it survives a reload
// and is the tab's own); IndexedDB holds the sessions by tab, so a reload finds its own and
// two tabs never write over each other's. Each open page holds a Web Lock named after its
// tab: a tab opened fresh takes the most recent session that no open page holds (a closed
// tab's), and a duplicated tab, whose copied name another page still holds, takes a name
// of its own and a copy of the session.

const DB = 'horodisk-session';
const STORE = 'sessions';
const VERSION = 1;
const TAB_KEY = 'horodisk-tab';
const CLAIM_LOCK = 'horodisk-session-claim';
const TAB_LOCK = 'horodisk-tab:';
// A reload's old page lets its lock go as it unloads; a page that still holds it after this
// long is another tab.
const RELOAD_MS = 1500;
// Sessions of closed tabs beyond this many, oldest first, are given up.
const KEEP_UNCLAIMED = 20;

const done = (req) => new Promise((resolve, reject) => {
  req.onsuccess = () => resolve(req.result);
  req.onerror = () => reject(req.error);
});

function openDb() {
  return new Promise((resolve, reject) => {
    const req = indexedDB.open(DB, VERSION);
    req.onupgradeneeded = () => {
      if (!req.result.objectStoreNames.contains(STORE)) req.result.createObjectStore(STORE);
    };
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
    req.onblocked = () => reject(new Error('the session store is held at another version'));
  });
}

function newTabName() {
  return crypto.randomUUID ? crypto.randomUUID() : `${Date.now()}-${Math.random().toString(36).slice(2)}`;
}

function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

export class KeptSession {
  constructor() {
    this.db = null;
    this.tab = null;
    this.last = null;
    // The last write, settled either way (tests wait for it).
    this.written = Promise.resolve();
  }

  // This tab's session as bytes, or null: the one under its name, else (a tab opened fresh)
  // the newest one no open page holds.
  async open() {
    try {
      this.db = await openDb();
    } catch (err) {
      console.warn('Horodisk: the kept session cannot be read', err);
      return null;
    }
    let tab = null;
    try {
      tab = sessionStorage.getItem(TAB_KEY);
    } catch {
      // no sessionStorage: every load is a fresh tab
    }
    const locks = navigator.locks;
    const claim = async () => {
      let kept = null;
      if (tab && locks) {
        // A reload gets its name's lock back at once; a duplicate tab does not.
        const held = await this.holdTab(tab, RELOAD_MS);
        if (!held) {
          kept = await this.read(tab);
          tab = null;
        }
      }
      if (!tab) {
        tab = newTabName();
        if (locks) await this.holdTab(tab, RELOAD_MS);
        if (kept) await this.write(tab, kept.bytes);
        else kept = await this.adoptUnclaimed(tab);
      } else {
        kept = await this.read(tab);
      }
      this.tab = tab;
      try {
        sessionStorage.setItem(TAB_KEY, tab);
      } catch {
        // the tab keeps nothing across a reload then
      }
      return kept;
    };
    let kept = null;
    try {
      kept = locks ? await locks.request(CLAIM_LOCK, claim) : await claim();
    } catch (err) {
      console.warn('Horodisk: the kept session cannot be read', err);
    }
    this.last = kept ? kept.bytes : null;
    return this.last;
  }

  // Holds the tab's lock for the page's life; false when another page keeps it past waitMs.
  holdTab(tab, waitMs) {
    return new Promise((resolve) => {
      const signal = AbortSignal.timeout ? AbortSignal.timeout(waitMs) : undefined;
      navigator.locks.request(`${TAB_LOCK}${tab}`, { signal }, () => {
        resolve(true);
        return new Promise(() => {}); // released when the page goes
      }).catch(() => resolve(false));
    });
  }

  async read(tab) {
    const t = this.db.transaction(STORE, 'readonly');
    const v = await done(t.objectStore(STORE).get(tab));
    return v && v.bytes instanceof Uint8Array ? v : null;
  }

  // A store that throws (closed, read-only, full) refuses the write like one that fails it.
  async write(tab, bytes) {
    const t = this.db.transaction(STORE, 'readwrite');
    t.objectStore(STORE).put({ bytes, time: Date.now() }, tab);
    await new Promise((resolve, reject) => {
      t.oncomplete = () => resolve();
      t.onerror = t.onabort = () => reject(t.error || new Error('the session was not kept'));
    });
  }

  // The newest session whose tab no open page holds moves to this tab; the oldest beyond
  // KEEP_UNCLAIMED go.
  async adoptUnclaimed(tab) {
    if (!navigator.locks?.query) return null;
    const held = new Set(((await navigator.locks.query()).held || []).map((l) => l.name));
    const t = this.db.transaction(STORE, 'readwrite');
    const store = t.objectStore(STORE);
    const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
    const free = keys.map((k, i) => ({ key: k, value: values[i] }))
      .filter((s) => s.key !== tab && !held.has(`${TAB_LOCK}${s.key}`) && s.value?.bytes instanceof Uint8Array)
      .sort((a, b) => b.value.time - a.value.time);
    const newest = free.shift();
    for (const old of free.slice(KEEP_UNCLAIMED)) store.delete(old.key);
    if (newest) {
      store.put(newest.value, tab);
      store.delete(newest.key);
    }
    await new Promise((resolve, reject) => {
      t.oncomplete = () => resolve();
      t.onerror = t.onabort = () => reject(t.error);
    });
    return newest ? newest.value : null;
  }

  // Keeps bytes as this tab's session when they differ from what is kept.
  keep(bytes) {
    if (!this.db || !this.tab || sameBytes(bytes, this.last)) return this.written;
    this.last = bytes;
    this.written = this.write(this.tab, bytes).catch((err) => {
      this.last = null; // try again with the next step
      console.warn('Horodisk: the session was not kept', err);
    });
    return this.written;
  }

  // The program ended: nothing of this tab's is brought back.
  forget() {
    if (!this.db || !this.tab) return this.written;
    this.last = null;
    this.written = new Promise((resolve) => {
      try {
        const t = this.db.transaction(STORE, 'readwrite');
        t.objectStore(STORE).delete(this.tab);
        t.oncomplete = t.onerror = t.onabort = () => resolve();
      } catch {
        resolve(); // nothing kept can be given up either
      }
    });
    return this.written;
  }
}
