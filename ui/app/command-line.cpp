/*
 * Turns the arguments after the program name into a BenchArguments value and builds the help text
 * and the line that reports a mistake. Parsing is one left-to-right pass that prints nothing and
 * opens no file; what it cannot accept leaves as a BenchUsageError, whose text BenchUsageMessage
 * then wraps. Messages are looked up at call time, so they follow the translators installed by
 * then.
 */
#include "ui/app/command-line.h"

#include <QCoreApplication>
#include <QString>
#include <string_view>

namespace {

// The translation of a source marked for this context.
std::string Text(const char* source) { return QCoreApplication::translate("BenchCommandLine", source).toStdString(); }

// Reads the bytes as UTF-8 and is used for message text only; variant_file keeps the bytes of the
// argument as given.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::string BenchHelp() {
  // QT_TRANSLATE_NOOP only marks the literal for extraction and Text does the lookup; the context
  // must be the same in both, or the Russian source is returned.
  return Text(QT_TRANSLATE_NOOP("BenchCommandLine",
                                "Использование: twoport-bench [OPTION]... [FILE]\n"
                                "Открывает виртуальный лабораторный стенд работы «Исследование\n"
                                "четырехполюсника»: пассивный Т-образный четырехполюсник на 314 рад/с с его\n"
                                "приборами, протокол измерений и векторную диаграмму.\n"
                                "\n"
                                "  --variant FILE     открыть вариант студента FILE (NAME.twoport-variant, как\n"
                                "                     их пишет twoport-readings --names LIST --assign DIR):\n"
                                "                     студент, группа, вариант и четыре значения элементов.\n"
                                "                     Вариант, скрывающий значения от студента, не секрет: его\n"
                                "                     файл хранит их открытым текстом, и прочесть их может\n"
                                "                     любой\n"
                                "  FILE               то же, что --variant FILE (так рабочий стол открывает\n"
                                "                     файл варианта); FILE, начинающийся с '-', пишется после --\n"
                                "  --help             показать эту справку и выйти\n"
                                "  --version          показать версию и выйти\n"
                                "\n"
                                "Программа говорит по-английски, если английский стоит первым среди языков\n"
                                "интерфейса пользователя, и по-русски в остальных случаях; десятичный\n"
                                "разделитель следует LC_NUMERIC.\n"
                                "\n"
                                "Код возврата: 0, когда окно стенда закрыто; 1, если файл варианта нельзя\n"
                                "прочитать или это не файл варианта (в стандартном потоке ошибок названы файл\n"
                                "и строка); 2 — командная строка, которую программа не может понять.\n"));
}

std::string BenchUsageMessage(const BenchUsageError& error) {
  return QCoreApplication::translate("BenchCommandLine", "%1 (см. --help)").arg(Q(error.what())).toStdString();
}

BenchArguments ParseBenchArguments(const std::vector<std::string>& arguments) {
  BenchArguments parsed;
  // Shared by all three ways to name a file, so "a --variant=b" is refused just like "a b".
  const auto take_file = [&parsed](const std::string& file) {
    // Tests presence, not content: an empty name already taken counts as the first file, and
    // repeating the same name is refused too.
    if (parsed.variant_file)
      throw BenchUsageError(
          QCoreApplication::translate("BenchCommandLine", "за раз открывается один файл варианта, а не «%1» и «%2»")
              .arg(Q(*parsed.variant_file), Q(file))
              .toStdString());
    parsed.variant_file = file;
  };
  bool options_end = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is a file name here, and so is an empty argument, which must be tested before
    // argument[0] is read.
    if (options_end || argument.empty() || argument[0] != '-' || argument == "-") {
      take_file(argument);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "--help") {
      // Parsing goes on after this, so "--help --verbose" still throws.
      parsed.help = true;
    } else if (argument == "--version") {
      parsed.version = true;
    } else if (argument == "--variant") {
      if (i + 1 >= arguments.size())
        throw BenchUsageError(Text(QT_TRANSLATE_NOOP("BenchCommandLine", "--variant требует имени файла")));
      // The next argument is taken whatever it looks like: "--variant --help" names a file
      // "--help".
      take_file(arguments[++i]);
    } else if (argument.starts_with("--variant=")) {
      take_file(argument.substr(std::string_view("--variant=").size()));
    } else {
      throw BenchUsageError(
          QCoreApplication::translate("BenchCommandLine", "неизвестный параметр «%1»").arg(Q(argument)).toStdString());
    }
  }
  // Catches "--variant=", "--variant" with an empty argument, and an empty FILE alike.
  if (parsed.variant_file && parsed.variant_file->empty())
    throw BenchUsageError(Text(QT_TRANSLATE_NOOP("BenchCommandLine", "--variant требует имени файла, а не «»")));
  return parsed;
}
