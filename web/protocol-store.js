// Where the page keeps the protocol between visits, and which tab may
// write it. The browser's storage is shared by every tab of the page, so
// one tab at a time owns the protocol (a Web Lock held while the tab
// lives); the others show it and write nothing until one takes it over.
//
//   const store = new ProtocolStore({onLost, onChanged});
//   await store.claim()        -> true in the first tab, false in a second
//   await store.claim(true)    -> true: taken over; the first tab's onLost runs
//   store.save(text)           -> null, or the reason the browser refused
//   store.save(text, [2, 3])   -> the same, the rows' numbers on a class server kept beside it
//   store.loadNumbers()        -> [2, 3], or null when none were kept

const kLockName = "twoport-protocol";
export const kProtocolKey = "twoport-protocol";
const kNumbersKey = "twoport-protocol-numbers";

export class ProtocolStore {
  // onLost(): another tab took the protocol over. onChanged(text): the
  // owner wrote it, seen by a tab that does not own it.
  constructor({ onLost, onChanged }) {
    this.owner = false;
    this.onLost = onLost;
    window.addEventListener("storage", (e) => {
      if (e.key === kProtocolKey && !this.owner && e.newValue !== null) onChanged(e.newValue);
    });
  }

  // Takes the protocol for this tab: true when it is this tab's now. Without
  // `steal` a protocol another tab owns stays there.
  claim(steal = false) {
    if (!navigator.locks) {
      this.owner = true;  // a browser without locks: one tab is all it can tell
      return Promise.resolve(true);
    }
    return new Promise((resolve) => {
      const options = steal ? { steal: true } : { ifAvailable: true };
      navigator.locks
        .request(kLockName, options, (lock) => {
          if (!lock) {
            resolve(false);
            return undefined;
          }
          this.owner = true;
          resolve(true);
          return new Promise(() => {});  // held while the tab lives
        })
        .catch(() => {
          // Stolen: another tab owns the protocol from now on.
          if (!this.owner) return;
          this.owner = false;
          this.onLost();
        });
    });
  }

  load() {
    try {
      return localStorage.getItem(kProtocolKey);
    } catch {
      return null;
    }
  }

  loadNumbers() {
    try {
      const numbers = JSON.parse(localStorage.getItem(kNumbersKey));
      return Array.isArray(numbers) ? numbers : null;
    } catch {
      return null;
    }
  }

  // Writes the protocol when this tab owns it: null when written (or not
  // this tab's to write), else the browser's reason. The numbers go first:
  // a tab told of the new protocol finds its numbers already there.
  save(text, numbers = null) {
    if (!this.owner) return null;
    try {
      if (numbers) localStorage.setItem(kNumbersKey, JSON.stringify(numbers));
      else localStorage.removeItem(kNumbersKey);
      localStorage.setItem(kProtocolKey, text);
      return null;
    } catch (fault) {
      return fault;
    }
  }
}
