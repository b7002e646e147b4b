// The page's own texts, those the desktop has no words for (a second tab,
// the browser's storage, the start of the model), with their English; the
// rest come from the program's translation files.
export const kPageTexts = [
  ["Работать с протоколом в этой вкладке", "Work on the protocol in this tab"],
  ["Протокол открыт в другой вкладке: здесь он только показан, строки записываются там. "
    + "Чтобы работать с ним здесь, нажмите кнопку ниже; та вкладка тогда перестанет его записывать.",
  "The protocol is open in another tab: here it is only shown, the rows are recorded there. "
    + "To work on it here, press the button below; that tab then stops writing it."],
  ["Протокол взят в другую вкладку: эта вкладка его больше не записывает. Чтобы вернуть его сюда, нажмите кнопку ниже.",
    "The protocol was taken to another tab: this tab no longer writes it. To bring it back here, press the button below."],
  ["Протокол открыт в другой вкладке: «%1» работает там.", "The protocol is open in another tab: “%1” works there."],
  ["Протокол не сохранён в браузере: %1. Строки остались на странице; сохраните протокол в файл, чтобы их не потерять.",
    "The protocol is not stored in the browser: %1. The rows stay on the page; save the protocol to a file so as not to lose them."],
  ["хранилище браузера переполнено", "the browser’s storage is full"],
  ["браузер не даёт странице хранилища", "the browser gives the page no storage"],
  ["%1: сделано. Ctrl+Z отменит", "%1: done. Ctrl+Z undoes it"],
  ["Отменено: %1", "Undone: %1"],
  ["Повторено: %1", "Redone: %1"],
  ["Знак φ, заданный вручную", "Sign of φ set by hand"],
  ["Модель стенда не запустилась: %1. Показаний не будет; обновите страницу или откройте её в браузере с WebAssembly.",
    "The bench model did not start: %1. There will be no readings; reload the page or open it in a browser with WebAssembly."],
  ["Векторы", "Phasors"],
  ["Расчёт ваш: заполните ячейки таблиц 2–5. Отметок здесь нет, расчёт проверит преподаватель.",
    "The calculation is yours: fill in the cells of tables 2–5. There are no marks here; the teacher checks the calculation."],
];
