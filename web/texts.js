// The page's language and decimal separator, and its texts in that language:
// Russian sources, English from the program's own translation files and,
// for the page's own texts (context "Page"), from page-texts.js, for the
// class server's pages (context "ClassServer") from class-texts.js.
import { kClassServerTexts } from "./class-texts.js";
import { kPageTexts } from "./page-texts.js";

let english = new Map();  // "context\u0004source" -> translation
let inEnglish = false;

export function setTranslations(entries, useEnglish) {
  english = new Map(entries.map(([context, source, translation]) => [context + "\u0004" + source, translation]));
  for (const [source, translation] of kPageTexts) english.set("Page\u0004" + source, translation);
  for (const [source, translation] of kClassServerTexts) english.set("ClassServer\u0004" + source, translation);
  inEnglish = useEnglish;
}

// The text in the page's language; %1 … %9 replaced by the arguments, a
// menu's mnemonic "&" left out.
export function tr(context, source, ...args) {
  const found = inEnglish ? english.get(context + "\u0004" + source) : undefined;
  let text = Array.isArray(found) ? found[found.length - 1] : found || source;
  text = text.replace(/&(?=[^&\s])/g, "");
  return text.replace(/%([1-9])/g, (marker, n) => (n <= args.length ? String(args[n - 1]) : marker));
}

// A text with a count: %n replaced by `count`, in English the plural form
// for it (the first form for one, the second otherwise); then as tr.
export function trn(context, source, count, ...args) {
  const found = inEnglish ? english.get(context + "\u0004" + source) : undefined;
  const form = Array.isArray(found) ? found[count === 1 ? 0 : Math.min(1, found.length - 1)] : found || source;
  const text = form.replace(/%n/g, String(count)).replace(/&(?=[^&\s])/g, "");
  return text.replace(/%([1-9])/g, (marker, n) => (n <= args.length ? String(args[n - 1]) : marker));
}

// Whether the page speaks English.
export function inEnglishNow() {
  return inEnglish;
}

// English where English comes first among the browser's languages that the
// page speaks, Russian otherwise, as the desktop reads the user's UI languages.
export function browserLanguage(languages = navigator.languages || [navigator.language]) {
  for (const tag of languages) {
    const primary = String(tag).toLowerCase().split("-")[0];
    if (primary === "en") return "en";
    if (primary === "ru") return "ru";
  }
  return "ru";
}

// The locale's decimal symbol when it is exactly one byte, else ".", as the
// desktop takes LC_NUMERIC's radix character.
export function browserSeparator(locale = undefined) {
  const parts = new Intl.NumberFormat(locale).formatToParts(1.5);
  const decimal = parts.find((part) => part.type === "decimal");
  const symbol = decimal ? decimal.value : ".";
  return new TextEncoder().encode(symbol).length === 1 ? symbol : ".";
}

// Texts a script words with arguments are worded again after each
// translatePage: `listener` runs at its end.
const translatedListeners = [];
export function onTranslated(listener) {
  translatedListeners.push(listener);
}

// Every element marked with data-tr (text), data-tr-label (its accessible
// name), data-tr-title (its tooltip) or data-tr-desc (its description, kept
// in a hidden element the control points to).
export function translatePage(root = document) {
  const split = (value) => {
    const bar = value.indexOf("|");
    return [value.slice(0, bar), value.slice(bar + 1)];
  };
  for (const element of root.querySelectorAll("[data-tr]")) element.textContent = tr(...split(element.dataset.tr));
  for (const element of root.querySelectorAll("[data-tr-label]")) {
    // A control that shows a text of its own is named by it first, so that
    // speech input finds it by what it shows.
    const name = tr(...split(element.dataset.trLabel));
    element.setAttribute("aria-label", element.dataset.shown ? `${element.dataset.shown}, ${name}` : name);
  }
  for (const element of root.querySelectorAll("[data-tr-title]")) element.title = tr(...split(element.dataset.trTitle));
  const holder = document.getElementById("descriptions");
  for (const element of root.querySelectorAll("[data-tr-desc]")) {
    const id = element.id + "-desc";
    let description = document.getElementById(id);
    if (!description) {
      description = document.createElement("span");
      description.id = id;
      holder.append(description);
    }
    description.textContent = tr(...split(element.dataset.trDesc));
  }
  document.documentElement.lang = inEnglish ? "en" : "ru";
  for (const listener of translatedListeners) listener();
}
