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
        <translation>Elements (the protocol&apos;s last row): R1 = %1 %2, L1 = %3 %4, R = %5 %2, C1 = %6 %7</translation>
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
        <translation>Mark</translation>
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
</TS>
