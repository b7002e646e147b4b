/*
 * Turns the command line into a ReadingsOptions value and builds the help text.
 * ParseReadingsOptions walks the arguments once, passes values that need a certain form through
 * small parsers that throw UsageError when the text does not fit, and collects the arguments that
 * are not options. Rules between options wait until the walk is over: CheckModes then looks at the
 * finished value, so the order of typing does not matter to it. No file is opened and no state
 * recalculated here; paths and element texts are stored as typed. ReadingsHelp is independent of
 * the parsing and joins translated sections.
 */
#include "tools/readings-options.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "bench/circuit-constants.h"
#include "bench/memory-bench.h"
#include "bench/translation.h"
#include "exercise/variant-file.h"

namespace twoport {

namespace {

constexpr std::int32_t kSliderLowest = 0;

// Reads a slider position for --u1 and --rn, a decimal integer from kSliderLowest to
// kMaxSliderPosition. The error repeats the option's name as it was typed, so --rheostat is
// reported under that name and not as --rn.
std::int32_t ParseSlider(const std::string& option, const std::string& value) {
  std::int32_t position = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, position);
  // Refuses an empty text, a text that is no number or overflows, characters left over, and a
  // number off the slider. For "100x" from_chars reads 100 and stops at the x, which stop != end
  // catches; a leading space or plus sign is an error at once, since from_chars skips neither.
  if (value.empty() || error != std::errc() || stop != end || position < kSliderLowest || position > kMaxSliderPosition)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает целое число от 0 до %2, а не «%3»"),
                                 {option, std::to_string(kMaxSliderPosition), value}));
  return position;
}

// Serves two options: the number of sets for --variants and the single variant number for
// --variant. Both start at 1, so 0 is refused with the same message as a number above
// kMaxVariants.
std::int32_t ParseVariantCount(const std::string& option, const std::string& value) {
  std::int32_t count = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, count);
  // A number too large for std::int32_t, such as 99999999999, makes from_chars set error and leave
  // count at 0, so it gets the same range message as any other number outside the limits.
  if (value.empty() || error != std::errc() || stop != end || count < 1 || count > kMaxVariants)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает целое число от 1 до %2, а не «%3»"),
                                 {option, std::to_string(kMaxVariants), value}));
  return count;
}

// The whole range of std::uint64_t is valid, so no comparison with bounds follows the parse.
// from_chars reports 18446744073709551616, one above the largest value, as out of range. It takes
// no minus sign for an unsigned type, so "-5" is refused as well and does not wrap around to a
// huge seed.
std::uint64_t ParseSeed(const std::string& option, const std::string& value) {
  std::uint64_t seed = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, seed);
  if (value.empty() || error != std::errc() || stop != end)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает целое число от 0 до %2, а не «%3»"),
                                 {option, "18446744073709551615", value}));
  return seed;
}

// A header text as the protocol holds it: printable UTF-8, not empty.
std::string HeaderText(const std::string& option, const std::string& value) {
  // EscapedControls serves as the test: a text it would change holds something the header may not
  // contain. The value is refused and not repaired, so what is returned is exactly what was typed.
  // Refusing empty text matters to CheckModes too, which takes an empty header field to mean that
  // the option was not given.
  if (value.empty() || EscapedControls(value) != value)
    throw UsageError(
        Substituted(Translated("twoport::Readings", "%1 принимает текст из печатных знаков UTF-8, а не «%2»"),
                    {option, EscapedControls(value)}));
  return value;
}

// A date as the window writes it: YYYY-MM-DD.
std::string ParseDate(const std::string& option, const std::string& value) {
  const bool digits =
      value.size() == 10 && value[4] == '-' && value[7] == '-' &&
      std::all_of(value.begin(), value.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
  const int month = digits ? std::stoi(value.substr(5, 2)) : 0, day = digits ? std::stoi(value.substr(8, 2)) : 0;
  if (!digits || month < 1 || month > 12 || day < 1 || day > 31)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает дату в виде ГГГГ-ММ-ДД, а не «%2»"),
                                 {option, EscapedControls(value)}));
  return value;
}

// The teacher's modes set up every state themselves: an option for one state
// beside them would be ignored without a word, so it is refused instead.
void CheckModes(const ReadingsOptions& options) {
  // The checks that follow tie an option to the one it depends on. The first that fails throws, so
  // a command line with several mistakes reports one of them at a time, in the order of this code
  // and not in the order of typing.
  const bool assign = options.assign_dir.has_value();
  if (assign && !options.names_file)
    throw UsageError(Translated("twoport::Readings", "--assign требует --names ФАЙЛ, список студентов"));
  // The list of names has two uses, so it is enough that one of --assign and --grades is present.
  // With --assign the list is required by the check above; with --grades it may be left out.
  if (options.names_file && !assign && !options.moodle_grades)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"),
                                 {"--names", Translated("twoport::Readings", "--assign и --grades")}));
  // Only --assignments is tested, although the message also names --verify. The check further down
  // that ties --assignments to --verify covers the other half: --grades with --assignments but
  // without --verify passes here and is refused there.
  if (options.moodle_grades && !options.assignments)
    throw UsageError(
        Translated("twoport::Readings",
                   "--grades требует --verify и --assignments ФАЙЛ: оценки ставятся студентам листа заданий"));
  // format_given is tested and not format, because an explicit --format text leaves format equal
  // to its default and could not be told from no option at all.
  if (options.moodle_grades && options.format_given)
    throw UsageError(Translated("twoport::Readings", "--format нельзя с --grades: он пишет CSV для журнала оценок"));
  if (options.grade_values && !options.moodle_grades)
    throw UsageError(
        Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--grade-values", "--grades"}));
  if (options.variant_file && !options.protocol)
    throw UsageError(
        Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--variant FILE", "--protocol"}));
  // Without this refusal two sources would compete for the same element value. One given field is
  // enough, and an option with an empty text, such as --c1=, counts as given.
  if (options.variant_file)
    for (const auto& field : options.fields)
      if (field)
        throw UsageError(Translated("twoport::Readings",
                                    "--variant FILE даёт значения элементов сам: --r1, --l1, --r и --c1 с ним нельзя"));
  // --overwrite, --hidden, --results and --tolerance shape what --assign writes, so each is
  // refused without it. The messages share one translatable pattern with the option names filled
  // in, so a new check of this kind needs no new translation.
  if (options.overwrite && !assign)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--overwrite", "--assign"}));
  if (options.hidden && !assign)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--hidden", "--assign"}));
  if (options.results && !assign)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--results", "--assign"}));
  if (options.tolerance && !assign)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--tolerance", "--assign"}));
  // A non-empty verify_paths is what stands for --verify in these checks; the test for
  // --assignments and the entry in the mode table use the same condition.
  if (options.require_calculation && options.verify_paths.empty())
    throw UsageError(
        Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--require-calculation", "--verify"}));
  // This also catches --format protocol, since the parser sets format_given whichever format is
  // named.
  if (assign && options.format_given)
    throw UsageError(
        Translated("twoport::Readings", "--format нельзя с --assign: он пишет файлы вариантов и sheet.csv"));
  // One entry for each way of running that excludes the others. --variants drops out of the table
  // beside --assign, because there it only states the expected number of students; otherwise this
  // permitted pair would be refused as two modes.
  const std::pair<std::string_view, bool> modes[] = {
      {"--table", options.table},
      {"--protocol", options.protocol},
      {"--derive", options.derive_file.has_value()},
      {"--verify", !options.verify_paths.empty()},
      {"--variants", options.variants.has_value() && !assign},
      {"--assign", assign},
  };
  std::string_view mode;
  for (const auto& [name, given] : modes) {
    if (!given) continue;
    // mode holds the entry found first, and a second one is reported together with it. The pair is
    // named in table order, not as typed: --verify a.csv --table gives "--table и --verify". If no
    // entry applies, mode stays empty, which means the readings of a single state.
    if (!mode.empty())
      throw UsageError(Substituted(Translated("twoport::Readings", "%1 и %2 нельзя вместе"), {mode, name}));
    mode = name;
  }
  if (options.seed && !options.variants && !assign)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"),
                                 {"--seed", Translated("twoport::Readings", "--variants и --assign")}));
  if (options.protocol_file && !options.protocol)
    throw UsageError(
        Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--format protocol", "--protocol"}));
  const std::pair<std::string_view, const std::string*> header_options[] = {
      {"--student", &options.header.student},
      {"--group", &options.header.group},
      {"--variant", &options.header.variant},
      {"--date", &options.header.date},
  };
  // An empty string stands for an option that was not given, which works because the parser never
  // stores an empty text in these four fields. Asking for protocol_file alone is enough: the check
  // just above has already made sure that --protocol goes with it.
  for (const auto& [name, value] : header_options)
    if (!value->empty() && !options.protocol_file)
      throw UsageError(
          Substituted(Translated("twoport::Readings", "%1 — только для %2"), {name, "--protocol --format protocol"}));
  if (options.assignments && options.verify_paths.empty())
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--assignments", "--verify"}));
  // A single state and --table are done here. The refusals below concern the other modes, so
  // --table together with --load, for instance, is accepted.
  if (mode.empty() || mode == "--table") return;

  // Separates the modes that read recorded rows, --derive and --verify, from those that make rows
  // themselves. The first take the bench's settings from the file; the second still take some from
  // the command line, so the lists of refusals differ.
  const bool from_file = options.derive_file || !options.verify_paths.empty();
  // Throws if the option was given and otherwise does nothing, so the calls below read as a list.
  // The message joins the option, the mode and a reason: --load cannot go with --verify because
  // the protocol gives the state of each row. mode is taken by reference and must not be empty,
  // which the return above ensures.
  auto refuse = [&](std::string_view option, bool given, std::string_view why) {
    if (given)
      throw UsageError(Substituted(Translated("twoport::Readings", "%1 нельзя с %2: %3"), {option, mode, why}));
  };
  const std::string switches_why = from_file
                                       ? Translated("twoport::Readings", "протокол даёт состояние каждой строки")
                                       : Translated("twoport::Readings", "он сам ставит переключатели каждой строки");
  refuse("--load", options.load, switches_why);
  refuse("--short", options.short_circuit, switches_why);
  refuse("--c0", options.c0, switches_why);
  refuse("--reverse", options.reverse, switches_why);
  // power_on is true unless --power off was read, so only off can be noticed here. An explicit
  // --power on passes, as it asks for the default.
  refuse("--power", !options.power_on, switches_why);
  refuse("--phasors", options.phasors, Translated("twoport::Readings", "он печатает таблицы, а не векторы состояний"));
  // A recorded row brings its own elements, voltage, rheostat and separator, so a value from the
  // command line would have nothing to apply to. The separator gets a reason of its own, because
  // it belongs to each row and not to the file as a whole.
  if (from_file) {
    const std::string kFile = Translated("twoport::Readings", "протокол даёт состояние каждой строки");
    refuse("--r1", options.fields[Index(Field::kR1)].has_value(), kFile);
    refuse("--l1", options.fields[Index(Field::kL1)].has_value(), kFile);
    refuse("--r", options.fields[Index(Field::kR2)].has_value(), kFile);
    refuse("--c1", options.fields[Index(Field::kC1)].has_value(), kFile);
    refuse("--u1", options.voltage.has_value(), kFile);
    refuse("--rn", options.rheostat.has_value(), kFile);
    refuse("--separator", options.separator.has_value(),
           Translated("twoport::Readings", "у каждой строки свой разделитель"));
  } else if (options.variants || assign) {
    // The drawn sets replace the four element texts, and the rows are open-circuit and
    // short-circuit tests, where the rheostat plays no part. --u1 and --separator are not listed
    // and stay allowed. --protocol enters neither branch, so beside it the elements, --u1, --rn
    // and --separator are all accepted.
    const std::string kDrawn = Translated("twoport::Readings", "значения элементов вытягивают варианты");
    refuse("--r1", options.fields[Index(Field::kR1)].has_value(), kDrawn);
    refuse("--l1", options.fields[Index(Field::kL1)].has_value(), kDrawn);
    refuse("--r", options.fields[Index(Field::kR2)].has_value(), kDrawn);
    refuse("--c1", options.fields[Index(Field::kC1)].has_value(), kDrawn);
    refuse("--rn", options.rheostat.has_value(),
           Translated("twoport::Readings", "варианты дают только опыты холостого хода и короткого замыкания"));
  }
}

}  // namespace

namespace {

// The help a section a message, so that a change in one section leaves the
// translations of the others as they stand.
const char* const kHelpSections[] = {
    TWOPORT_TRANSLATABLE("twoport::ReadingsHelp",
                         "Использование: twoport-readings [OPTION]...\n"
                         "Ставит стенд с четырехполюсником в то состояние, с которого начинает окно\n"
                         "(R1 26, L1 0,2, R 44, C1 90, напряжение 0, реостат 100, все ключи\n"
                         "разомкнуты), применяет параметры, включает (или выключает) источник и\n"
                         "печатает пять показаний приборов U1, I1, U2, I2 и P точно так, как их\n"
                         "показали бы надписи окна.\n"
                         "\n"),
    TWOPORT_TRANSLATABLE("twoport::ReadingsHelp",
                         "Элементы, тексты как набраны (запись чисел и разделитель — как в окне):\n"
                         "  --r1 TEXT, --l1 TEXT, --r TEXT, --c1 TEXT\n"
                         "                     R1 в омах, L1 в генри, R (R2) в омах, C1 в микрофарадах.\n"
                         "                     Пустой текст или текст, начинающийся с минуса или\n"
                         "                     пробела, пишется через =: --r1=-26, --c1=\n"
                         "Ползунки, целые числа от 0 до 180:\n"
                         "  --u1 N             напряжение автотрансформатора в вольтах (по умолчанию 0;\n"
                         "                     с --table 100)\n"
                         "  --rn N             сопротивление реостата нагрузки в омах (по умолчанию\n"
                         "                     100); --rheostat N — то же самое\n"
                         "Ключи (каждый параметр замыкает один; по умолчанию все разомкнуты):\n"
                         "  --load             цепь нагрузки замкнута\n"
                         "  --short            перемычка короткого замыкания на реостате замкнута\n"
                         "  --c0               конденсатор C0 подключён параллельно входу\n"
                         "  --reverse          четырехполюсник включён в обратном направлении\n"
                         "  --power on|off     нажать ON (по умолчанию) или OFF\n"),
    TWOPORT_TRANSLATABLE("twoport::ReadingsHelp",
                         "Вывод:\n"
                         "  --table            семь состояний ключей из таблиц работы (источник выключен;\n"
                         "                     нагрузка замкнута; нагрузка разомкнута; короткое\n"
                         "                     замыкание; и три с C0) для прямого и обратного включения,\n"
                         "                     14 строк; параметры ключей и питания тогда не действуют\n"
                         "  --format FORMAT    text (по умолчанию), csv (RFC 4180, с заголовком) или json\n"
                         "                     (массив объектов; тексты надписей — строками); текстовая\n"
                         "                     ячейка csv, начинающаяся с =, +, -, @, табуляции или CR,\n"
                         "                     получает спереди ', чтобы электронная таблица её не\n"
                         "                     выполнила\n"
                         "  --separator C      десятичный разделитель для чтения и записи (по умолчанию\n"
                         "                     — разделитель локали)\n"
                         "  --phasors          печатать также векторы каждого состояния U1, I1, Iin, IC0,\n"
                         "                     UR1, UL1, UR2, IR2, UC1, U2, I2: комплексные, в вольтах и\n"
                         "                     амперах, U1 на положительной вещественной оси, у\n"
                         "                     отстающего тока мнимая часть отрицательна; I1 — ток\n"
                         "                     линии, Iin — ток самого четырехполюсника. Вещественная и\n"
                         "                     мнимая части — 21 значащей цифрой (80-битное значение\n"
                         "                     восстанавливается точно) и с \".\" при любом разделителе:\n"
                         "                     в json объект \"phasors\" из {\"re\": ..., \"im\": ...}, в csv\n"
                         "                     столбцы U1.re, U1.im, ... после \"error\", в тексте вторая\n"
                         "                     строка \"  phasors: U1.re=100 U1.im=0 ...\"; ничего (null,\n"
                         "                     пусто) после неудачного пересчёта. Например\n"
                         "                       twoport-readings --load --u1 100 --phasors --format json\n"
                         "  --help             показать эту справку и выйти\n"
                         "\n"),
    TWOPORT_TRANSLATABLE(
        "twoport::ReadingsHelp",
        "Ответы преподавателя (каждый режим — вместо показаний одного состояния):\n"
        "  --protocol         ответ всей работы для заданных значений элементов: строки\n"
        "                     стенда четырёх опытов (холостой ход и короткое замыкание\n"
        "                     при питании со стороны 1 и со стороны 2, каждый без C0 и\n"
        "                     с C0) и две строки под нагрузкой при --rn, в прямом и\n"
        "                     обратном включении, все при --u1 (по умолчанию 100);\n"
        "                     затем таблицы, которые окно протокола выводит из этих\n"
        "                     строк, рядом со значениями, точными по элементам, и ответ\n"
        "                     с полной точностью; с --format protocol — одни строки,\n"
        "                     как их сохраняет окно протокола: эталонный протокол,\n"
        "                     который открывают окно и --verify\n"
        "                       twoport-readings --protocol --r1 30 --c1 80 --format json\n"
        "                       twoport-readings --protocol --format protocol > key.csv\n"
        "  --variant FILE     с --protocol — значения элементов из файла варианта\n"
        "                     (NAME.twoport-variant, его пишет --assign), а с --format\n"
        "                     protocol и заголовок: студент, группа, номер варианта;\n"
        "                     FILE — имя, которое кончается на .twoport-variant или\n"
        "                     содержит «/»\n"
        "                       twoport-readings --protocol --variant class/Иванов_Иван.twoport-variant \\\n"
        "                         --format protocol --date 2024-05-14 > ivanov-key.csv\n"
        "  --student NAME, --group G, --variant N, --date YYYY-MM-DD\n"
        "                     заголовок эталонного протокола, который пишет\n"
        "                     --format protocol, как его сохраняет окно протокола\n"
        "                       twoport-readings --protocol --r1 17 --c1 90 --format protocol \\\n"
        "                         --student \"Иванов Иван\" --group ЭТ-21 --variant 1 --date 2024-05-14\n"
        "  --derive FILE      таблицы, выведенные из протокола, который сохранило окно\n"
        "                     протокола (с разделителем, записанным в его строках)\n"
        "                       twoport-readings --derive ivanov.csv --format csv\n"),
    TWOPORT_TRANSLATABLE("twoport::ReadingsHelp",
                         "  --verify PATH...   проверяет протоколы группы: каждый указанный файл и каждый\n"
                         "                     *.csv в указанной папке (--verify можно повторять; каждый\n"
                         "                     аргумент, не являющийся параметром, — тоже PATH, как и\n"
                         "                     все после --). Каждая строка пересчитывается по своему\n"
                         "                     состоянию и разделителю; протокол принимается, когда\n"
                         "                     каждая строка — показания стенда, все строки одного\n"
                         "                     набора элементов, каждый из четырёх опытов есть без C0 и\n"
                         "                     с C0, из них выводится каждая таблица работы (четыре\n"
                         "                     входных сопротивления со знаками, A, B, C, D, Т- и\n"
                         "                     П-схемы, Zc1, Zc2, g; при слишком низком U1 названо\n"
                         "                     наименьшее, при котором выводится), есть строка под\n"
                         "                     нагрузкой с 0 < Rн и I2 > 0, и ни один другой файл не\n"
                         "                     делит с ним работу. Два файла делят работу, когда у них\n"
                         "                     есть общая строка четырёх опытов (то же состояние и те же\n"
                         "                     показания): копия найдётся и с переставленными,\n"
                         "                     добавленными или переснятыми строками; такие файлы\n"
                         "                     сведены в группу, одной строкой на группу. Строки могут\n"
                         "                     идти в любом порядке и с пропусками номеров; чего не\n"
                         "                     хватает, названо. Файл, пересохранённый электронной\n"
                         "                     таблицей (\";\" или табуляция, любой десятичный знак,\n"
                         "                     лишние цифры), читается. Символическая ссылка в папке не\n"
                         "                     читается, а из файла, который не протокол, показано не\n"
                         "                     больше 12 первых знаков; управляющие знаки в любом выводе\n"
                         "                     экранированы. Остальные файлы папки названы одной\n"
                         "                     строкой, sheet.csv, который записал --assign, пропущен.\n"
                         "                     В конце — сводка, по строке на файл, со студентом,\n"
                         "                     группой и вариантом из его заголовка: в тексте \"PATH —\n"
                         "                     STUDENT, GROUP, вариант N: принят\", в csv столбцы file,\n"
                         "                     student,group,variant,verdict,rows,reasons,codes,\n"
                         "                     copy_group,notes (verdict — accepted, not_accepted,\n"
                         "                     unreadable или skipped; codes — постоянные коды причин,\n"
                         "                     по одному на причину: not_derivable, copy, …), в json —\n"
                         "                     объект на файл.\n"
                         "                     Что доказывает «принят»: показания — те, что стенд даёт\n"
                         "                     для значений элементов в файле (а с --assignments — что\n"
                         "                     это значения, выданные названному студенту), и работу\n"
                         "                     можно выполнить по ним. Что студент сидел за стендом, это\n"
                         "                     не доказывает: те же строки пишет --protocol, а файл можно\n"
                         "                     передать и переименовать. Кто снял строки, показывает\n"
                         "                     только сервер класса, который записывает их по мере\n"
                         "                     снятия.\n"
                         "                       twoport-readings --verify class/ late.csv\n"
                         "  --assignments FILE с --verify — ведомость преподавателя sheet.csv, которую\n"
                         "                     записал --assign: протокол тогда принимается, только если\n"
                         "                     его заголовок называет студента из ведомости (студента и\n"
                         "                     группу или один номер варианта) и в каждой строке стоят\n"
                         "                     значения элементов этого студента. Имена сравниваются,\n"
                         "                     как их пишут люди: в Unicode NFC, без пробелов по краям и\n"
                         "                     лишних внутри, ё = е, группа без учёта регистра; имя,\n"
                         "                     набранное иначе, при верных номере и значениях принято с\n"
                         "                     пометкой, где оно отличается (коды знаков). В группе\n"
                         "                     копий принят тот файл, значения которого — его студента,\n"
                         "                     остальные названы копиями его работы; два протокола\n"
                         "                     одного варианта названы оба; студенты без протокола\n"
                         "                     перечислены, и дан счёт по каждой группе\n"
                         "                       twoport-readings --verify class/ --assignments class/sheet.csv\n"
                         "  --grades moodle    с --verify и --assignments — вместо сводки CSV для импорта\n"
                         "                     оценок в Moodle: строка на студента ведомости, столбцы ID\n"
                         "                     number и Email address (из третьего и четвёртого столбца\n"
                         "                     списка --names, адрес — тот, где есть «@»), Student,\n"
                         "                     Group, Grade и Feedback (вердикт и причины)\n"
                         "  --grade-values A,N[,M]\n"
                         "                     оценки за принятый протокол, за непринятый и (если\n"
                         "                     указана) за отсутствующий; по умолчанию 1,0 и пусто\n"
                         "                       twoport-readings --verify class/ --assignments class/sheet.csv \\\n"
                         "                         --names group.txt --grades moodle --grade-values 5,2\n"),
    TWOPORT_TRANSLATABLE("twoport::ReadingsHelp",
                         "  --variants N       N наборов значений элементов (от 1 до 10000) для группы:\n"
                         "                     R1 10..60 Ом с шагом 1, L1 0.05..0.50 Гн с шагом 0.01,\n"
                         "                     R 20..100 Ом с шагом 1, C1 20..200 мкФ с шагом 5; набор\n"
                         "                     тянется заново, пока опыт с C0 оставлял бы знак\n"
                         "                     какого-либо входного сопротивления неизвестным или A, B,\n"
                         "                     C, D, выведенные из показаний при 100 В (с округлением до\n"
                         "                     сотых), отличались бы от точных больше чем на 2 % (в\n"
                         "                     ведомости — наибольшее отклонение, worst_percent); каждый —\n"
                         "                     с показаниями четырёх опытов без C0 при --u1 (по\n"
                         "                     умолчанию 100) и A, B, C, D, точными и выведенными из\n"
                         "                     показаний\n"
                         "                       twoport-readings --variants 30 --seed 2024 --format csv\n"
                         "  --seed S           начальное число --variants и --assign, целое от 0 до\n"
                         "                     18446744073709551615 (по умолчанию 1); одни и те же N и S\n"
                         "                     дают одну и ту же ведомость на любой машине\n"
                         "                       twoport-readings --variants 5 --seed 7\n"
                         "  --names FILE --assign DIR\n"
                         "                     по варианту каждому студенту из FILE, по одному в строке\n"
                         "                     (UTF-8, после табуляции или \";\" можно указать группу,\n"
                         "                     пустые строки пропускаются; одно имя дважды в одной\n"
                         "                     группе — ошибка), вытянутому так же, как их тянет\n"
                         "                     --variants, n-й вариант n-му студенту: в DIR (создаётся,\n"
                         "                     если её нет) ложатся файл варианта NAME.twoport-variant\n"
                         "                     на каждого студента, который открывает стенд, и\n"
                         "                     sheet.csv, ответы преподавателя: студент, группа, файл,\n"
                         "                     значения, затем столбцы --variants --format csv. N —\n"
                         "                     число студентов; --variants N можно указать, и тогда N\n"
                         "                     должно быть равно ему. DIR, в которой уже есть файлы\n"
                         "                     вариантов, без --overwrite не принимается. После имени и\n"
                         "                     группы в FILE можно дать номер ID и адрес почты для\n"
                         "                     --grades. Весь набор пишется в новую папку рядом и\n"
                         "                     подменяет прежнюю разом: при сбое прежний набор цел, и\n"
                         "                     об этом сказано; символические ссылки в DIR не\n"
                         "                     принимаются\n"
                         "                       twoport-readings --names group.txt --assign class --seed 2024\n"
                         "  --overwrite        --assign поверх прежнего sheet.csv: ведомость — запись о\n"
                         "                     том, кто что получил. Оставшийся в FILE студент сохраняет\n"
                         "                     свой вариант, файл и строку ведомости байт в байт; новый\n"
                         "                     получает следующий, ещё не выданный номер; у выбывшего\n"
                         "                     строка остаётся с removed вместо shown, файл удаляется, а\n"
                         "                     номер больше не выдаётся\n"
                         "  --hidden           --assign пишет варианты, значения элементов которых стенд\n"
                         "                     студенту не показывает. Файл не секрет: значения стоят в\n"
                         "                     нём открытым текстом, и прочесть их может любой\n"
                         "  --results P        --assign: кто считает таблицы 2–5: shown (программа, по\n"
                         "                     умолчанию), check (студент, «Проверить» отмечает верно и\n"
                         "                     неверно) или hidden (студент, отметки только у\n"
                         "                     преподавателя, в --verify)\n"
                         "  --tolerance T      --assign: допуск проверки расчёта, «1 %, 1°» по умолчанию:\n"
                         "                     модуль в пределах процента, угол в пределах градусов\n"
                         "  --require-calculation P\n"
                         "                     --verify не принимает протокол, в котором верно меньше P %\n"
                         "                     ячеек расчёта студента\n"),
    TWOPORT_TRANSLATABLE("twoport::ReadingsHelp",
                         "В json комплексное значение — {\"re\": number, \"im\": number} с полной\n"
                         "точностью (%.17g); у значения, которое нельзя вывести, стоит null, а рядом —\n"
                         "его причина под тем же именем с \"_reason\" в конце: \"A\": null, \"A_reason\": \"...\".\n"
                         "\n"
                         "Код возврата: 0, если каждое состояние дало показания; 1, если пересчёт не\n"
                         "удался (текст окна ошибки идёт в стандартный поток ошибок, а в csv и json\n"
                         "строка несёт его как \"error\", с надписями, какими они остались); 2 —\n"
                         "командная строка, которую нельзя понять; с --derive и --verify 1, если файл\n"
                         "нельзя прочитать (в стандартном потоке ошибок названы файл, строка и что\n"
                         "ожидалось; --verify всё равно проверяет остальные), а с --verify и когда\n"
                         "проверять нечего; с --verify 3, если какой-то протокол не принят; с --assign\n"
                         "1, если FILE нельзя прочитать или в нём нет списка студентов, либо в DIR\n"
                         "нельзя писать, в ней символические ссылки или уже есть файлы вариантов без\n"
                         "--overwrite. Также 1, если вывод нельзя записать (диск полон, стандартный\n"
                         "вывод закрыт): об этом сказано в стандартном потоке ошибок, а файл, в\n"
                         "который был направлен стандартный вывод, остаётся прежним.\n"),
};

}  // namespace

// Joins the sections in array order and adds nothing between them, so line breaks and blank lines
// must be in the texts themselves, translations included. Each section is looked up by its full
// source text: after a change of one letter in the Russian, EnglishText finds no entry until the
// table has the new text, and shows that section in Russian among the English ones.
std::string ReadingsHelp() {
  std::string help;
  for (const char* section : kHelpSections) help += Translated("twoport::ReadingsHelp", section);
  return help;
}

// Reads the arguments from left to right and throws UsageError at the first one it refuses. An
// option with one value keeps the later one when it is repeated, while --verify collects its
// paths. --help is only recorded, so the rest of the line is still read and checked. The program's
// own name must not be among the arguments, since it would be taken for an operand.
ReadingsOptions ParseReadingsOptions(const std::vector<std::string>& arguments) {
  ReadingsOptions options;
  std::vector<std::string> operands;
  bool verify = false;
  // The value and number lambdas also move i when a value stands in the next argument, so the loop
  // does not meet that argument again as an operand.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // This refers to an element of arguments, which is not modified here, so it still means the
    // option after i has moved on to the value.
    const std::string& argument = arguments[i];
    // What follows -- is an operand even when it starts with a dash, so --verify class -- -a.csv
    // passes a file named -a.csv. The -- itself is not stored.
    if (argument == "--") {
      operands.insert(operands.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
      break;
    }
    // A lone dash and an empty argument count as operands as well. Whether operands are allowed at
    // all is not decided here, because --verify may still follow.
    if (!argument.starts_with("-") || argument == "-") {
      operands.push_back(argument);
      continue;
    }
    // Splits at the first equals sign only, so --student=A=B gives the name --student and the
    // value A=B. Without a sign find returns npos, and substr takes the whole argument as the
    // name. --c1= has an inline value that happens to be empty, which is not the same as having
    // none.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool inline_value = equals != std::string::npos;

    // Gives the option's value, from behind the equals sign or from the next argument. In the
    // second case it uses that argument up, so a branch below may call it only once; a second call
    // would take whatever comes after. An inline value is returned as it stands and left to the
    // option's own check.
    auto value = [&]() -> std::string {
      if (inline_value) return argument.substr(equals + 1);
      if (i + 1 >= arguments.size())
        throw UsageError(Substituted(Translated("twoport::Readings", "%1 требует значения"), {name}));
      const std::string& next = arguments[i + 1];
      // A following text that looks like an option is treated as a missing value: in --derive
      // --format csv the file name was left out, and without this test --format would become the
      // name. In return, a value that really starts with a dash needs the inline form, --r1=-26
      // and not --r1 -26.
      if (next.empty() || next[0] == '-' || next[0] == ' ')
        throw UsageError(
            Substituted(Translated("twoport::Readings",
                                   "%1 требует значения; пустое или начинающееся с «-» или пробела пишется %1=ТЕКСТ"),
                        {name}));
      ++i;
      return next;
    };
    // A count or a seed written "-5" is a wrong number, not a missing one.
    auto number = [&]() -> std::string {
      // Looks ahead before value can refuse the dash. In --seed -5 the next text is a dash and a
      // digit, so it is used up and ParseSeed answers with the permitted range. In --seed
      // --variants the second character is no digit, so value reports a missing value instead. An
      // inline number needs no such look and goes through value.
      if (!inline_value && i + 1 < arguments.size()) {
        const std::string& next = arguments[i + 1];
        if (next.size() > 1 && next[0] == '-' && next[1] >= '0' && next[1] <= '9') return arguments[++i];
      }
      return value();
    };
    // A switch takes no value, so --load=off is refused and not read as opening the load circuit.
    // The target can only be set to true, so repeating a switch changes nothing.
    auto flag = [&](bool& target) {
      if (inline_value)
        throw UsageError(Substituted(Translated("twoport::Readings", "%1 не принимает значения"), {name}));
      target = true;
    };

    // The element texts are stored as typed and are not checked as numbers here. A field that was
    // assigned an empty text still differs from one that was never given, and CheckModes relies on
    // that difference.
    if (name == "--r1")
      options.fields[Index(Field::kR1)] = value();
    else if (name == "--l1")
      options.fields[Index(Field::kL1)] = value();
    else if (name == "--r" || name == "--r2")  // R2: the window's name; --r as before
      options.fields[Index(Field::kR2)] = value();
    else if (name == "--c1")
      options.fields[Index(Field::kC1)] = value();
    else if (name == "--u1")
      options.voltage = ParseSlider(name, value());
    else if (name == "--rn" || name == "--rheostat")
      options.rheostat = ParseSlider(name, value());
    else if (name == "--load")
      flag(options.load);
    else if (name == "--short")
      flag(options.short_circuit);
    else if (name == "--c0")
      flag(options.c0);
    else if (name == "--reverse")
      flag(options.reverse);
    else if (name == "--table")
      flag(options.table);
    else if (name == "--phasors")
      flag(options.phasors);
    else if (name == "--help")
      flag(options.help);
    else if (name == "--protocol")
      flag(options.protocol);
    else if (name == "--derive")
      options.derive_file = value();
    else if (name == "--verify") {
      // One path is taken here, and further ones on the line arrive as operands. The flag lets
      // them through after the loop: --verify class/ late.csv gives two paths, the first from this
      // branch and the second from the operands.
      options.verify_paths.push_back(value());
      verify = true;
    } else if (name == "--variants")
      options.variants = ParseVariantCount(name, number());
    else if (name == "--seed")
      options.seed = ParseSeed(name, number());
    else if (name == "--student")
      options.header.student = HeaderText(name, value());
    else if (name == "--group")
      options.header.group = HeaderText(name, value());
    else if (name == "--variant") {
      // Reading through number lets -3 reach ParseVariantCount, which answers with the permitted
      // range. The test for a file comes first: class/7 has a slash and is a file, while 7 alone
      // is a number. Without a slash only the ending kVariantExtension marks a file. A number is
      // parsed and written out again, so 007 is stored as 7.
      const std::string given = number();
      // A variant file is named so or given with its folder; anything else is a number.
      if (given.ends_with(kVariantExtension) || given.find('/') != std::string::npos)
        options.variant_file = given;
      else
        options.header.variant = std::to_string(ParseVariantCount(name, given));
    } else if (name == "--grades") {
      // The comparison is exact, so "Moodle" with a capital is refused. As one name is accepted, a
      // single flag is enough to record the choice.
      const std::string gradebook = value();
      if (gradebook != "moodle")
        throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает %2, а не «%3»"),
                                     {"--grades", "moodle", gradebook}));
      options.moodle_grades = true;
    } else if (name == "--grade-values") {
      const std::string given = value();
      std::array<std::string, 3> grades{};
      // After a break, part is the index of the last grade read, because the loop leaves at the
      // piece with no comma behind it. For 5,2 it reads 5 at part 0, moves at to 2, reads 2 at
      // part 1 and breaks there. For 5,2,0,1 a comma still follows the third piece, so the loop
      // runs out with part equal to 3.
      std::size_t at = 0, part = 0;
      for (; part < grades.size(); ++part) {
        const std::size_t comma = given.find(',', at);
        grades[part] = given.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
      // part < 1 means a single grade, and part == grades.size() means more than three. The first
      // two must hold text; the third may be absent or empty, and either way its string stays
      // empty. Grades remain texts, and a comma separates them wherever it stands: 4,5 is the two
      // grades 4 and 5, not four and a half.
      if (part == grades.size() || part < 1 || grades[0].empty() || grades[1].empty() ||
          EscapedControls(given) != given)
        throw UsageError(Substituted(
            Translated("twoport::Readings",
                       "%1 принимает оценки за принятый, непринятый и (можно не указывать) несданный протокол через "
                       "запятую: 5,2 или 5,2,0, а не «%2»"),
            {"--grade-values", EscapedControls(given)}));
      options.grade_values = grades;
    } else if (name == "--date")
      options.header.date = ParseDate(name, value());
    else if (name == "--assignments")
      options.assignments = value();
    else if (name == "--names")
      options.names_file = value();
    else if (name == "--assign")
      options.assign_dir = value();
    else if (name == "--overwrite")
      flag(options.overwrite);
    else if (name == "--hidden")
      flag(options.hidden);
    else if (name == "--results") {
      const std::string policy = value();
      // The result may be stored before it is tested, because a name that is not recognised throws
      // and options is then never returned. The same holds for the tolerance below.
      options.results = ResultsPolicyOf(policy);
      if (!options.results)
        throw UsageError(Substituted(
            Translated("twoport::Readings", "%1 принимает %2, а не «%3»"),
            {"--results", Translated("twoport::Readings", "shown, check или hidden"), EscapedControls(policy)}));
    } else if (name == "--tolerance") {
      const std::string tolerance = value();
      options.tolerance = ToleranceOf(tolerance);
      // The message prints the limits from kMaxModulusTolerancePercent and
      // kMaxAngleToleranceDegrees through ToleranceText and does not spell them out, so it follows
      // when the constants change. The inner pattern is filled first and then becomes one argument
      // of the outer one.
      if (!options.tolerance)
        throw UsageError(
            Substituted(Translated("twoport::Readings", "%1 принимает %2, а не «%3»"),
                        {"--tolerance",
                         Substituted(Translated("twoport::Readings", "допуск вида «1 %, 1°», не больше «%1»"),
                                     {ToleranceText({kMaxModulusTolerancePercent, kMaxAngleToleranceDegrees})}),
                         EscapedControls(tolerance)}));
    } else if (name == "--require-calculation") {
      const std::string percent = value();
      double p = -1;
      const auto [end, error] = std::from_chars(percent.data(), percent.data() + percent.size(), p);
      // The range is written as a negated test so that NaN fails it: from_chars accepts the text
      // "nan", and both comparisons with NaN are false. A comma ends the number whatever the
      // locale, so 62,5 leaves characters over and is refused, while 62.5 is taken. Both ends of
      // the range, 0 and 100, are allowed.
      if (error != std::errc() || end != percent.data() + percent.size() || !(p >= 0 && p <= 100))
        throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает %2, а не «%3»"),
                                     {"--require-calculation", Translated("twoport::Readings", "процент от 0 до 100"),
                                      EscapedControls(percent)}));
      options.require_calculation = p;
    } else if (name == "--power") {
      const std::string power = value();
      if (power != "on" && power != "off")
        throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает %2, а не «%3»"),
                                     {"--power", Translated("twoport::Readings", "on или off"), power}));
      // Both words assign the field, so after --power off a later --power on switches the source
      // on again.
      options.power_on = power == "on";
    } else if (name == "--format") {
      const std::string format = value();
      // Set for protocol as well, which is not stored as an OutputFormat: it raises protocol_file
      // and leaves format alone. CheckModes then requires --protocol beside it and allows the
      // header options only with it.
      options.format_given = true;
      if (format == "text")
        options.format = OutputFormat::kText;
      else if (format == "csv")
        options.format = OutputFormat::kCsv;
      else if (format == "json")
        options.format = OutputFormat::kJson;
      else if (format == "protocol")
        options.protocol_file = true;
      else
        throw UsageError(
            Substituted(Translated("twoport::Readings", "%1 принимает %2, а не «%3»"),
                        {"--format", Translated("twoport::Readings", "text, csv, json или protocol"), format}));
    } else if (name == "--separator") {
      const std::string separator = value();
      // size counts bytes, so a character that takes several bytes in UTF-8 is refused, although a
      // person sees one sign. This also makes separator[0] below the whole value and not a part of
      // it.
      if (separator.size() != 1)
        throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает %2, а не «%3»"),
                                     {"--separator", Translated("twoport::Readings", "один знак"), separator}));
      options.separator = separator[0];
    } else {
      // The argument is named in full, with its inline value if it has one. Names are matched
      // whole, so a shortened --proto ends here, and so does a short form such as -h.
      throw UsageError(Substituted(Translated("twoport::Readings", "неизвестный параметр «%1»"), {argument}));
    }
  }
  // This waits for the end of the loop because a path may stand before --verify: in a.csv --verify
  // b.csv the operand is accepted. Without --verify the first operand is named and the others are
  // not.
  if (!operands.empty() && !verify)
    throw UsageError(Substituted(
        Translated("twoport::Readings", "лишний аргумент «%1»: файлы без параметра принимает только --verify"),
        {operands.front()}));
  // Operands go behind the paths given with --verify itself, so a.csv --verify b.csv yields b.csv
  // and then a.csv.
  options.verify_paths.insert(options.verify_paths.end(), operands.begin(), operands.end());
  // Runs on the complete options, since a rule may depend on an option typed last. If it throws,
  // options is not returned, so a combination refused there does not reach the caller.
  CheckModes(options);
  return options;
}

}  // namespace twoport
