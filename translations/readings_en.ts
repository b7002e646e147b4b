<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>twoport::Readings</name>
    <message>
        <source>строка %1: </source>
        <translation>line %1: </translation>
    </message>
    <message>
        <source>пустой файл, а не лист заданий (--assign)</source>
        <translation>an empty file, not an assignment sheet (--assign)</translation>
    </message>
    <message>
        <source>ожидался лист заданий (--assign) со столбцом «%1», такого столбца нет</source>
        <translation>expected an assignment sheet (--assign) with a column “%1”; there is no such column</translation>
    </message>
    <message>
        <source>ожидалось полей %1, найдено %2</source>
        <translation>expected %1 fields, found %2</translation>
    </message>
    <message>
        <source>ожидался номер варианта в столбце «n», найдено «%1»</source>
        <translation>expected a variant number in the column “n”, found “%1”</translation>
    </message>
    <message>
        <source>ожидалось значение %1, найдено «%2»</source>
        <translation>expected a value of %1, found “%2”</translation>
    </message>
    <message>
        <source>ожидалось имя студента в столбце «student», найдено пустое поле</source>
        <translation>expected a student&apos;s name in the column “student”, found an empty field</translation>
    </message>
    <message>
        <source>в листе заданий нет ни одного студента</source>
        <translation>the assignment sheet names no student</translation>
    </message>
    <message>
        <source>студента %1 нет в листе заданий</source>
        <translation>the student %1 is not in the assignment sheet</translation>
    </message>
    <message>
        <source>в листе заданий несколько студентов %1, а группа в заголовке не указана</source>
        <translation>the assignment sheet has several students %1, and the header gives no group</translation>
    </message>
    <message>
        <source>варианта %1 нет в листе заданий</source>
        <translation>the variant %1 is not in the assignment sheet</translation>
    </message>
    <message>
        <source>в заголовке протокола нет ни студента, ни варианта: чей он, по листу заданий не сказать</source>
        <translation>the protocol&apos;s header names neither a student nor a variant: whose it is the assignment sheet cannot tell</translation>
    </message>
    <message>
        <source>в заголовке вариант %1, а студенту %2 выдан вариант %3</source>
        <translation>the header says variant %1, but the student %2 was given variant %3</translation>
    </message>
    <message>
        <source>значения элементов строки №%1 (%2)</source>
        <translation>the element values of row No. %1 (%2)</translation>
    </message>
    <message>
        <source> и ещё %1 строк</source>
        <translation> and of %1 more rows</translation>
    </message>
    <message>
        <source> — варианта %1, выданного студенту %2</source>
        <translation> are variant %1&apos;s, given to the student %2</translation>
    </message>
    <message>
        <source> — не выданные студенту</source>
        <translation> were given to no student</translation>
    </message>
    <message>
        <source>; студенту %1 выдан вариант %2: %3</source>
        <translation>; the student %1 was given variant %2: %3</translation>
    </message>
    <message>
        <source>в протоколе нет измерений</source>
        <translation>the protocol has no measurements</translation>
    </message>
    <message>
        <source>нет опыта %1 с C0</source>
        <translation>no test %1 with C0</translation>
    </message>
    <message>
        <source>нет опыта %1 без C0</source>
        <translation>no test %1 without C0</translation>
    </message>
    <message>
        <source>нет опыта под нагрузкой</source>
        <translation>no test under load</translation>
    </message>
    <message>
        <source>строка №%1 (%2): </source>
        <translation>row No. %1 (%2): </translation>
    </message>
    <message>
        <source>принят</source>
        <translation>accepted</translation>
    </message>
    <message>
        <source>не принят</source>
        <translation>not accepted</translation>
    </message>
    <message>
        <source>пропущен</source>
        <translation>skipped</translation>
    </message>
    <message>
        <source>не читается</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>вариант %1</source>
        <translation>variant %1</translation>
    </message>
    <message>
        <source>Сводка: файлов %1, принято %2, не принято %3, не читается %4</source>
        <translation>Summary: files %1, accepted %2, not accepted %3, unreadable %4</translation>
    </message>
    <message>
        <source>, пропущено %1</source>
        <translation>, skipped %1</translation>
    </message>
    <message>
        <source>лист заданий (--assign), а не протокол</source>
        <translation>the assignment sheet (--assign), not a protocol</translation>
    </message>
    <message>
        <source>те же показания, строка в строку, что в %1</source>
        <translation>the same readings, row for row, as in %1</translation>
    </message>
    <message>
        <source>вариант %1 сдан и в %2</source>
        <translation>variant %1 is handed in in %2 as well</translation>
    </message>
    <message>
        <source>Студент</source>
        <translation>Student</translation>
    </message>
    <message>
        <source>Группа</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Вариант</source>
        <translation>Variant</translation>
    </message>
    <message>
        <source>Дата работы</source>
        <translation>Date of work</translation>
    </message>
    <message>
        <source>Программа</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>нет такого файла</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>нет прав на чтение файла</source>
        <translation>no permission to read the file</translation>
    </message>
    <message>
        <source>это каталог, а не файл протокола</source>
        <translation>a folder, not a protocol file</translation>
    </message>
    <message>
        <source>это не обычный файл (канал, сокет или устройство), такой не читается</source>
        <translation>not a regular file (a pipe, a socket or a device); such a file is not read</translation>
    </message>
    <message>
        <source>файл не читается: %1</source>
        <translation>the file cannot be read: %1</translation>
    </message>
    <message>
        <source>%1, %2, с C0</source>
        <translation>%1, %2, with C0</translation>
    </message>
    <message>
        <source>%1, %2, без C0</source>
        <translation>%1, %2, without C0</translation>
    </message>
    <message>
        <source>%1: строк с измерениями %2</source>
        <translation>%1: measurement rows %2</translation>
    </message>
    <message>
        <source>показания стенда</source>
        <translation>the bench&apos;s readings</translation>
    </message>
    <message>
        <source>не показания стенда</source>
        <translation>not the bench&apos;s readings</translation>
    </message>
    <message>
        <source>Итог: в протоколе нет измерений</source>
        <translation>Result: the protocol has no measurements</translation>
    </message>
    <message>
        <source>Итог: все строки (%1) — показания стенда</source>
        <translation>Result: all rows (%1) are the bench&apos;s readings</translation>
    </message>
    <message>
        <source>Итог: не показания стенда в %1 из %2 строк</source>
        <translation>Result: not the bench&apos;s readings in %1 of %2 rows</translation>
    </message>
    <message>
        <source>стенд не даёт показаний: %1</source>
        <translation>the bench gives no readings: %1</translation>
    </message>
    <message>
        <source>записана с выключенным источником</source>
        <translation>recorded with the source off</translation>
    </message>
    <message>
        <source>%1 записано «%2», стенд даёт «%3»</source>
        <translation>%1 recorded “%2”, the bench gives “%3”</translation>
    </message>
    <message>
        <source>%1 принимает целое число от 0 до %2, а не «%3»</source>
        <translation>%1 takes a whole number from 0 to %2, not &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 принимает целое число от 1 до %2, а не «%3»</source>
        <translation>%1 takes a whole number from 1 to %2, not &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 принимает текст из печатных знаков UTF-8, а не «%2»</source>
        <translation>%1 takes a text of printable UTF-8 characters, not &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 принимает дату в виде ГГГГ-ММ-ДД, а не «%2»</source>
        <translation>%1 takes a date as YYYY-MM-DD, not &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--assign требует --names ФАЙЛ, список студентов</source>
        <translation>--assign needs --names FILE, the list of students</translation>
    </message>
    <message>
        <source>%1 — только для %2</source>
        <translation>%1 is only for %2</translation>
    </message>
    <message>
        <source>--format нельзя с --assign: он пишет файлы вариантов и sheet.csv</source>
        <translation>--format cannot be used with --assign: it writes variant files and sheet.csv</translation>
    </message>
    <message>
        <source>%1 и %2 нельзя вместе</source>
        <translation>%1 and %2 cannot be used together</translation>
    </message>
    <message>
        <source>--variants и --assign</source>
        <translation>--variants and --assign</translation>
    </message>
    <message>
        <source>%1 нельзя с %2: %3</source>
        <translation>%1 cannot be used with %2: %3</translation>
    </message>
    <message>
        <source>протокол даёт состояние каждой строки</source>
        <translation>the protocol gives the state of every row</translation>
    </message>
    <message>
        <source>он сам ставит переключатели каждой строки</source>
        <translation>it sets the switches of every row itself</translation>
    </message>
    <message>
        <source>он печатает таблицы, а не векторы состояний</source>
        <translation>it prints tables, not the states&apos; phasors</translation>
    </message>
    <message>
        <source>у каждой строки свой разделитель</source>
        <translation>every row carries its own separator</translation>
    </message>
    <message>
        <source>значения элементов вытягивают варианты</source>
        <translation>the variants draw the element values</translation>
    </message>
    <message>
        <source>варианты дают только опыты холостого хода и короткого замыкания</source>
        <translation>the variants give the open- and short-circuit tests only</translation>
    </message>
    <message>
        <source>%1 требует значения</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 требует значения; пустое или начинающееся с «-» или пробела пишется %1=ТЕКСТ</source>
        <translation>%1 needs a value; write %1=TEXT for one that is empty or begins with &apos;-&apos; or a blank</translation>
    </message>
    <message>
        <source>%1 не принимает значения</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>%1 принимает %2, а не «%3»</source>
        <translation>%1 takes %2, not &apos;%3&apos;</translation>
    </message>
    <message>
        <source>on или off</source>
        <translation>on or off</translation>
    </message>
    <message>
        <source>text, csv, json или protocol</source>
        <translation>text, csv, json or protocol</translation>
    </message>
    <message>
        <source>один знак</source>
        <translation>one character</translation>
    </message>
    <message>
        <source>неизвестный параметр «%1»</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>лишний аргумент «%1»: файлы без параметра принимает только --verify</source>
        <translation>unexpected argument &apos;%1&apos;: only --verify takes files without an option</translation>
    </message>
    <message>
        <source>%1 (см. --help)</source>
        <translation>%1 (see --help)</translation>
    </message>
    <message>
        <source>%1: не записывается: %2</source>
        <translation>%1: cannot be written: %2</translation>
    </message>
    <message>
        <source>стандартный вывод не записан, и записанное начало не удалено: %1</source>
        <translation>standard output not written, and what was written of it not removed: %1</translation>
    </message>
    <message>
        <source>стандартный вывод не записан: %1</source>
        <translation>standard output not written: %1</translation>
    </message>
    <message>
        <source>Z1хх</source>
        <translation>Z1OC</translation>
    </message>
    <message>
        <source>Z1кз</source>
        <translation>Z1SC</translation>
    </message>
    <message>
        <source>Z2хх</source>
        <translation>Z2OC</translation>
    </message>
    <message>
        <source>Z2кз</source>
        <translation>Z2SC</translation>
    </message>
    <message>
        <source>Элементы (последняя строка протокола): R1 = %1 %2, L1 = %3 %4, R = %5 %2, C1 = %6 %7</source>
        <translation>Elements (the protocol&apos;s last row): R1 = %1 %2, L1 = %3 %4, R2 = %5 %2, C1 = %6 %7</translation>
    </message>
    <message>
        <source>Измерения</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Опыт</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Включение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>U1, В</source>
        <translation>U1, V</translation>
    </message>
    <message>
        <source>I1, А</source>
        <translation>I1, A</translation>
    </message>
    <message>
        <source>P, Вт</source>
        <translation>P, W</translation>
    </message>
    <message>
        <source>U2, В</source>
        <translation>U2, V</translation>
    </message>
    <message>
        <source>I2, А</source>
        <translation>I2, A</translation>
    </message>
    <message>
        <source>Rн, Ом</source>
        <translation>RL, Ω</translation>
    </message>
    <message>
        <source>Отметка</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>источник выключен</source>
        <translation>source off</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Ключ с полной точностью</source>
        <translation>The key at full precision</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Единица</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>По опытам: Re</source>
        <translation>From the tests: Re</translation>
    </message>
    <message>
        <source>По опытам: Im</source>
        <translation>From the tests: Im</translation>
    </message>
    <message>
        <source>По параметрам элементов: Re</source>
        <translation>From the element values: Re</translation>
    </message>
    <message>
        <source>По параметрам элементов: Im</source>
        <translation>From the element values: Im</translation>
    </message>
    <message>
        <source>это каталог, а не список студентов</source>
        <translation>a folder, not a list of students</translation>
    </message>
    <message>
        <source>каталог не читается: %1</source>
        <translation>the folder cannot be read: %1</translation>
    </message>
    <message>
        <source>ожидался текст в UTF-8, найдена неверная последовательность байтов</source>
        <translation>expected UTF-8 text, found an invalid byte sequence</translation>
    </message>
    <message>
        <source>ожидалось имя студента перед группой, найдено «%1»</source>
        <translation>expected a student&apos;s name before the group, found “%1”</translation>
    </message>
    <message>
        <source>ожидалось имя и группа без управляющих символов</source>
        <translation>expected a name and a group without control characters</translation>
    </message>
    <message>
        <source>«%1» уже есть в списке, в строке %2</source>
        <translation>“%1” is already in the list, on line %2</translation>
    </message>
    <message>
        <source>«%1» из группы «%3» уже есть в списке, в строке %2</source>
        <translation>“%1” of the group “%3” is already in the list, on line %2</translation>
    </message>
    <message>
        <source>в списке больше %1 студентов, столько вариантов не выдаётся</source>
        <translation>the list has more than %1 students; so many variants are not given out</translation>
    </message>
    <message>
        <source>в списке нет ни одного студента</source>
        <translation>the list names no student</translation>
    </message>
    <message>
        <source>это не обычный файл, а список студентов — обычный</source>
        <translation>not a regular file, and a list of students is one</translation>
    </message>
    <message>
        <source>файл больше %1 МиБ, это не список студентов</source>
        <translation>the file is larger than %1 MiB; it is not a list of students</translation>
    </message>
    <message>
        <source>каталог не создаётся: %1</source>
        <translation>the folder cannot be made: %1</translation>
    </message>
    <message>
        <source>это файл, а не каталог для вариантов</source>
        <translation>a file, not a folder for the variants</translation>
    </message>
    <message>
        <source>в каталоге уже есть файлы вариантов (%1, например «%2»); --overwrite заменяет их</source>
        <translation>the folder already holds variant files (%1, such as “%2”); --overwrite replaces them</translation>
    </message>
    <message>
        <source>не удаляется: %1</source>
        <translation>cannot be removed: %1</translation>
    </message>
    <message>
        <source>файлов вариантов %1, ключ в %2; зерно %3</source>
        <translation>variant files %1, the key in %2; seed %3</translation>
    </message>
    <message>
        <source>, значения скрыты от студентов</source>
        <translation>, the values hidden from the students</translation>
    </message>
    <message>
        <source>; удалено прежних файлов вариантов %1</source>
        <translation>; earlier variant files removed %1</translation>
    </message>
    <message>
        <source>Варианты: %1, зерно %2; показания опытов без C0 при U1 = %3 %4</source>
        <translation>Variants: %1, seed %2; the readings of the tests without C0 at U1 = %3 %4</translation>
    </message>
    <message>
        <source>Вариант %1:</source>
        <translation>Variant %1:</translation>
    </message>
    <message>
        <source>(по показаниям %1)</source>
        <translation>(from the readings %1)</translation>
    </message>
    <message>
        <source>за %1 наборов подряд для варианта %2 опыт с C0 ни разу не определил знак φ во всех четырёх опытах при U1 = %3 В</source>
        <translation>in %1 draws in a row for variant %2 the C0 test never told the sign of φ in all four tests at U1 = %3 V</translation>
    </message>
    <message>
        <source>Знак φ %1 задан вручную: %2</source>
        <translation>Sign of φ of %1 set by hand: %2</translation>
    </message>
</context>
<context>
    <name>twoport::ReadingsHelp</name>
    <message>
        <source>Использование: twoport-readings [OPTION]...
Ставит стенд с четырехполюсником в то состояние, с которого начинает окно
(R1 26, L1 0,2, R 44, C1 90, напряжение 0, реостат 100, все ключи
разомкнуты), применяет параметры, включает (или выключает) источник и
печатает пять показаний приборов U1, I1, U2, I2 и P точно так, как их
показали бы надписи окна.

</source>
        <translation>Usage: twoport-readings [OPTION]...
Sets up the two-port bench as the window starts (R1 26, L1 0.2, R2 44, C1 90,
voltage 0, rheostat 100, every switch open), applies the options, switches the
source on (or off) and prints the five meter readings U1, I1, U2, I2 and P
exactly as the window&apos;s labels would show them.

</translation>
    </message>
    <message>
        <source>Элементы, тексты как набраны (запись чисел и разделитель — как в окне):
  --r1 TEXT, --l1 TEXT, --r TEXT, --c1 TEXT
                     R1 в омах, L1 в генри, R (R2) в омах, C1 в микрофарадах.
                     Пустой текст или текст, начинающийся с минуса или
                     пробела, пишется через =: --r1=-26, --c1=
Ползунки, целые числа от 0 до 180:
  --u1 N             напряжение автотрансформатора в вольтах (по умолчанию 0;
                     с --table 100)
  --rn N             сопротивление реостата нагрузки в омах (по умолчанию
                     100); --rheostat N — то же самое
Ключи (каждый параметр замыкает один; по умолчанию все разомкнуты):
  --load             цепь нагрузки замкнута
  --short            перемычка короткого замыкания на реостате замкнута
  --c0               конденсатор C0 подключён параллельно входу
  --reverse          четырехполюсник включён в обратном направлении
  --power on|off     нажать ON (по умолчанию) или OFF
</source>
        <translation>Parameters, taken as typed (number rules and decimal separator as in the window):
  --r1 TEXT, --l1 TEXT, --r2 TEXT, --c1 TEXT
                     R1 in ohms, L1 in henries, R2 in ohms, C1 in microfarads;
                     --r TEXT is the same as --r2 TEXT.
                     Use --r1=TEXT for a text that is empty or begins with a
                     minus or a blank: --r1=-26, --c1=
Sliders, whole numbers from 0 to 180:
  --u1 N             autotransformer voltage in volts (default 0; 100 with --table)
  --rn N             load rheostat in ohms (default 100); --rheostat N is the same
Switches (each closes one; all open by default):
  --load             load circuit closed
  --short            short-circuit wire across the rheostat closed
  --c0               capacitor C0 connected across the input
  --reverse          the two-port connected in reverse
  --power on|off     press ON (default) or OFF
</translation>
    </message>
    <message>
        <source>Вывод:
  --table            семь состояний ключей из таблиц работы (источник выключен;
                     нагрузка замкнута; нагрузка разомкнута; короткое
                     замыкание; и три с C0) для прямого и обратного включения,
                     14 строк; параметры ключей и питания тогда не действуют
  --format FORMAT    text (по умолчанию), csv (RFC 4180, с заголовком) или json
                     (массив объектов; тексты надписей — строками); текстовая
                     ячейка csv, начинающаяся с =, +, -, @, табуляции или CR,
                     получает спереди &apos;, чтобы электронная таблица её не
                     выполнила
  --separator C      десятичный разделитель для чтения и записи (по умолчанию
                     — разделитель локали)
  --phasors          печатать также векторы каждого состояния U1, I1, Iin, IC0,
                     UR1, UL1, UR2, IR2, UC1, U2, I2: комплексные, в вольтах и
                     амперах, U1 на положительной вещественной оси, у
                     отстающего тока мнимая часть отрицательна; I1 — ток
                     линии, Iin — ток самого четырехполюсника. Вещественная и
                     мнимая части — 21 значащей цифрой (80-битное значение
                     восстанавливается точно) и с &quot;.&quot; при любом разделителе:
                     в json объект &quot;phasors&quot; из {&quot;re&quot;: ..., &quot;im&quot;: ...}, в csv
                     столбцы U1.re, U1.im, ... после &quot;error&quot;, в тексте вторая
                     строка &quot;  phasors: U1.re=100 U1.im=0 ...&quot;; ничего (null,
                     пусто) после неудачного пересчёта. Например
                       twoport-readings --load --u1 100 --phasors --format json
  --help             показать эту справку и выйти

</source>
        <translation>Output:
  --table            the seven switch states of the worked tables (source off;
                     load closed; load open; short circuit; and the three with
                     C0) for the direct and the reverse connection, 14 rows;
                     the switch and power options are then ignored
  --format FORMAT    text (default), csv (RFC 4180, with a header) or json
                     (an array of objects; label texts as strings); a csv
                     text cell beginning with =, +, -, @, a tab or CR gets a
                     &apos; in front, so that a spreadsheet does not run it
  --separator C      decimal separator to read and write (default: the locale&apos;s)
  --phasors          also print each state&apos;s phasors U1, I1, Iin, IC0, UR1, UL1,
                     UR2, IR2, UC1, U2, I2: complex, in volts and amperes, U1
                     on the positive real axis, a lagging current with a
                     negative imaginary part; I1 is the line current, Iin the
                     two-port&apos;s own. Real and imaginary parts with 21
                     significant digits (the 80-bit value comes back exactly)
                     and &quot;.&quot; whatever the separator: in json an object
                     &quot;phasors&quot; of {&quot;re&quot;: ..., &quot;im&quot;: ...}, in csv the columns
                     U1.re, U1.im, ... after &quot;error&quot;, in text a second line
                     &quot;  phasors: U1.re=100 U1.im=0 ...&quot;; none (null, empty)
                     after a failed recalculation. For example
                       twoport-readings --load --u1 100 --phasors --format json
  --help             show this help and exit

</translation>
    </message>
    <message>
        <source>Ответы преподавателя (каждый режим — вместо показаний одного состояния):
  --protocol         ответ всей работы для заданных значений элементов: строки
                     стенда четырёх опытов (холостой ход и короткое замыкание
                     при питании со стороны 1 и со стороны 2, каждый без C0 и
                     с C0) и две строки под нагрузкой при --rn, в прямом и
                     обратном включении, все при --u1 (по умолчанию 100);
                     затем таблицы, которые окно протокола выводит из этих
                     строк, рядом со значениями, точными по элементам, и ответ
                     с полной точностью; с --format protocol — одни строки,
                     как их сохраняет окно протокола: эталонный протокол,
                     который открывают окно и --verify
                       twoport-readings --protocol --r1 30 --c1 80 --format json
                       twoport-readings --protocol --format protocol &gt; key.csv
  --student NAME, --group G, --variant N, --date YYYY-MM-DD
                     заголовок эталонного протокола, который пишет
                     --format protocol, как его сохраняет окно протокола
                       twoport-readings --protocol --r1 17 --l1 0.37 --format protocol \
                         --student &quot;Иванов Иван&quot; --group ЭТ-21 --variant 1 --date 2024-05-14
  --derive FILE      таблицы, выведенные из протокола, который сохранило окно
                     протокола (с разделителем, записанным в его строках)
                       twoport-readings --derive ivanov.csv --format csv
</source>
        <translation>The teacher&apos;s keys (each one instead of the readings of one state):
  --protocol         the key of the whole exercise for the element options:
                     the bench&apos;s rows of the four tests (open and short circuit
                     fed from side 1 and from side 2, each without and with C0)
                     and two rows under load at --rn, direct and reverse, all at
                     --u1 (default 100); then the tables the protocol window
                     derives from those rows, beside the values exact from the
                     elements, and the key at full precision; with --format
                     protocol the rows alone, as the protocol window saves
                     them: a reference protocol the window and --verify open
                       twoport-readings --protocol --r1 30 --c1 80 --format json
                       twoport-readings --protocol --format protocol &gt; key.csv
  --student NAME, --group G, --variant N, --date YYYY-MM-DD
                     the header of the reference protocol --format protocol
                     writes, as the protocol window saves it
                       twoport-readings --protocol --r1 17 --l1 0.37 --format protocol \
                         --student &quot;Иванов Иван&quot; --group ЭТ-21 --variant 1 --date 2024-05-14
  --derive FILE      the tables derived from a protocol saved by the protocol
                     window (its rows&apos; own separator)
                       twoport-readings --derive ivanov.csv --format csv
</translation>
    </message>
    <message>
        <source>  --verify PATH...   проверяет протоколы группы: каждый указанный файл и каждый
                     *.csv в указанной папке (--verify можно повторять; каждый
                     аргумент, не являющийся параметром, — тоже PATH, как и
                     все после --). Каждая строка пересчитывается по своему
                     состоянию и разделителю; протокол принимается, когда
                     каждая строка — показания стенда, каждый из четырёх
                     опытов есть без C0 и с C0, есть строка под нагрузкой и ни
                     у одного другого файла нет тех же показаний строка в
                     строку (копии названы, и ни одна не принимается). Файл,
                     пересохранённый электронной таблицей (&quot;;&quot; или табуляция,
                     любой десятичный знак, лишние цифры), читается.
                     В конце — сводка, по строке на файл, со студентом,
                     группой и вариантом из его заголовка: в тексте &quot;PATH —
                     STUDENT, GROUP, вариант N: принят&quot;, в csv столбцы file,
                     student,group,variant,verdict,rows,reasons (verdict —
                     accepted, not_accepted или unreadable), в json — объект
                     на файл. Файл sheet.csv, который записал --assign, в
                     папке пропускается.
                       twoport-readings --verify class/ late.csv
  --assignments FILE с --verify — ведомость преподавателя sheet.csv, которую
                     записал --assign: протокол тогда принимается, только если
                     его заголовок называет студента из ведомости (студента и
                     группу или один номер варианта) и в каждой строке стоят
                     значения элементов этого студента; два протокола одного
                     варианта названы оба
                       twoport-readings --verify class/ --assignments class/sheet.csv
</source>
        <translation>  --verify PATH...   checks the protocols of a class: every file given and
                     every *.csv in a folder given (--verify may be repeated;
                     every argument that is not an option is a PATH too, and
                     all after -- are). Each row is recalculated from its state
                     and separator; a protocol is accepted when every row is
                     the bench&apos;s own, each of the four tests is there without
                     and with C0, a row under load is there, and no other file
                     has the same readings row for row (copies are named, and
                     neither is accepted). A file a spreadsheet saved back
                     (&quot;;&quot; or tab, either decimal mark, longer digits) is read.
                     Ends with a summary, a line a file with the student,
                     group and variant of its header: text &quot;PATH — STUDENT,
                     GROUP, variant N: accepted&quot;, csv columns file,student,
                     group,variant,verdict,rows,reasons (verdict accepted,
                     not_accepted or unreadable), json an object a file.
                     In a folder a sheet.csv that --assign wrote is skipped.
                       twoport-readings --verify class/ late.csv
  --assignments FILE with --verify, the teacher&apos;s sheet.csv of --assign: a
                     protocol is then accepted only when its header names a
                     student of the sheet (student and group, or the variant
                     number alone) and every row has that student&apos;s element
                     values; two protocols of one variant are both named
                       twoport-readings --verify class/ --assignments class/sheet.csv
</translation>
    </message>
    <message>
        <source>  --variants N       N наборов значений элементов (от 1 до 10000) для группы:
                     R1 10..60 Ом с шагом 1, L1 0.05..0.50 Гн с шагом 0.01,
                     R 20..100 Ом с шагом 1, C1 20..200 мкФ с шагом 5; набор
                     тянется заново, пока опыт с C0 оставлял бы знак
                     какого-либо входного сопротивления неизвестным; каждый —
                     с показаниями четырёх опытов без C0 при --u1 (по
                     умолчанию 100) и A, B, C, D, точными и выведенными из
                     показаний
                       twoport-readings --variants 30 --seed 2024 --format csv
  --seed S           начальное число --variants и --assign, целое от 0 до
                     18446744073709551615 (по умолчанию 1); одни и те же N и S
                     дают одну и ту же ведомость на любой машине
                       twoport-readings --variants 5 --seed 7
  --names FILE --assign DIR
                     по варианту каждому студенту из FILE, по одному в строке
                     (UTF-8, после табуляции или &quot;;&quot; можно указать группу,
                     пустые строки пропускаются; одно имя дважды в одной
                     группе — ошибка), вытянутому так же, как их тянет
                     --variants, n-й вариант n-му студенту: в DIR (создаётся,
                     если её нет) ложатся файл варианта NAME.twoport-variant
                     на каждого студента, который открывает стенд, и
                     sheet.csv, ответы преподавателя: студент, группа, файл,
                     значения, затем столбцы --variants --format csv. N —
                     число студентов; --variants N можно указать, и тогда N
                     должно быть равно ему. DIR, в которой уже есть файлы
                     вариантов, не принимается
                       twoport-readings --names group.txt --assign class --seed 2024
  --overwrite        --assign заменяет файлы вариантов, уже лежащие в DIR, и
                     удаляет файлы тех, кого нет в FILE
  --hidden           --assign пишет варианты, значения элементов которых стенд
                     студенту не показывает. Файл не секрет: значения стоят в
                     нём открытым текстом, и прочесть их может любой
</source>
        <translation>  --variants N       N element sets (1 to 10000) for a group: R1 10..60 ohms by
                     1, L1 0.05..0.50 H by 0.01, R 20..100 ohms by 1, C1
                     20..200 uF by 5, drawn again while the C0 test would leave
                     the sign of some input impedance unknown; each with the
                     four tests&apos; readings without C0 at --u1 (default 100) and
                     A, B, C, D exact and as derived from the readings
                       twoport-readings --variants 30 --seed 2024 --format csv
  --seed S           the seed of --variants and --assign, a whole number from 0
                     to 18446744073709551615 (default 1); the same N and S give
                     the same sheet on every machine
                       twoport-readings --variants 5 --seed 7
  --names FILE --assign DIR
                     a variant for every student of FILE, one a line (UTF-8,
                     an optional group after a tab or &quot;;&quot;, empty lines
                     skipped; the same name twice in one group is an error),
                     drawn as --variants draws them, variant n for the n-th
                     student: DIR (made when missing) gets a variant file
                     NAME.twoport-variant a student, which the bench opens,
                     and sheet.csv, the teacher&apos;s key: student, group, file,
                     values, then the columns of --variants --format csv. N
                     is the number of students; --variants N may be given and
                     must be that number. A DIR that already holds variant
                     files is refused
                       twoport-readings --names group.txt --assign class --seed 2024
  --overwrite        --assign replaces the variant files already in DIR and
                     removes the ones of no student in FILE
  --hidden           --assign writes variants whose element values the bench
                     does not show the student. The file is no secret: the
                     values stand in it as plain text for anyone to read
</translation>
    </message>
    <message>
        <source>В json комплексное значение — {&quot;re&quot;: number, &quot;im&quot;: number} с полной
точностью (%.17g); у значения, которое нельзя вывести, стоит null, а рядом —
его причина под тем же именем с &quot;_reason&quot; в конце: &quot;A&quot;: null, &quot;A_reason&quot;: &quot;...&quot;.

Код возврата: 0, если каждое состояние дало показания; 1, если пересчёт не
удался (текст окна ошибки идёт в стандартный поток ошибок, а в csv и json
строка несёт его как &quot;error&quot;, с надписями, какими они остались); 2 —
командная строка, которую нельзя понять; с --derive и --verify 1, если файл
нельзя прочитать (в стандартном потоке ошибок названы файл, строка и что
ожидалось; --verify всё равно проверяет остальные); с --verify 3, если
какой-то протокол не принят; с --assign 1, если FILE нельзя прочитать или в
нём нет списка студентов, либо в DIR нельзя писать или в ней уже есть файлы
вариантов. Также 1, если вывод нельзя записать (диск полон, стандартный
вывод закрыт): об этом сказано в стандартном потоке ошибок, а файл, в
который был направлен стандартный вывод, остаётся прежним.
</source>
        <translation>In json a complex value is {&quot;re&quot;: number, &quot;im&quot;: number} at full precision
(%.17g); a value that cannot be derived is null with its reason beside it,
under the same name with &quot;_reason&quot; appended: &quot;A&quot;: null, &quot;A_reason&quot;: &quot;...&quot;.

Exit status: 0 when every state gave its readings; 1 when a recalculation
failed (the error box text goes to standard error, and in csv and json the
row carries it as &quot;error&quot;, with the labels as they were left); 2 for a
command line that cannot be understood; with --derive and --verify 1 when a
file cannot be read (standard error names the file, the line and what was
expected; --verify still checks the others); with --verify 3 when some
protocol is not accepted; with --assign 1 when FILE cannot be read or is no
list of students, or DIR cannot be written or already holds variant files.
1 as well when the output cannot be written (a full disk, a closed standard
output): standard error says so, and a file standard output was sent to is
left as it was.
</translation>
    </message>
</context>
</TS>
