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
        <source>файлов вариантов %1, ключ в %2; зерно %3</source>
        <translation>variant files %1, the key in %2; seed %3</translation>
    </message>
    <message>
        <source>, значения скрыты от студентов</source>
        <translation>, the values hidden from the students</translation>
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
        <source>Знак φ %1 задан вручную: %2</source>
        <translation>Sign of φ of %1 set by hand: %2</translation>
    </message>
    <message>
        <source>группа «%1», в листе «%2»</source>
        <translation>group “%1”, on the sheet “%2”</translation>
    </message>
    <message>
        <source>в заголовке «%1», в листе заданий у варианта %2 «%3» (%4)</source>
        <translation>the header says “%1”, the sheet gives variant %2 to “%3” (%4)</translation>
    </message>
    <message>
        <source>студент %1 выбыл из листа заданий (вариант %2)</source>
        <translation>student %1 has left the assignment sheet (variant %2)</translation>
    </message>
    <message>
        <source>; в листе %1</source>
        <translation>; the sheet has %1</translation>
    </message>
    <message>
        <source>; похоже на %1: %2</source>
        <translation>; looks like %1: %2</translation>
    </message>
    <message>
        <source> и ещё %1</source>
        <translation> and %1 more</translation>
    </message>
    <message>
        <source>прежний набор в %1 не тронут</source>
        <translation>the earlier set in %1 is left whole</translation>
    </message>
    <message>
        <source>каталог %1 не создан</source>
        <translation>the folder %1 was not made</translation>
    </message>
    <message>
        <source>каталог для нового набора не создаётся: %1</source>
        <translation>no folder for the new set can be made: %1</translation>
    </message>
    <message>
        <source>не переносится в новый набор: %1</source>
        <translation>cannot be taken into the new set: %1</translation>
    </message>
    <message>
        <source>новый набор не ставится на место: %1</source>
        <translation>the new set cannot be put in place: %1</translation>
    </message>
    <message>
        <source>новый набор на месте, но «%1» осталось в прежнем наборе, в %2: %3</source>
        <translation>the new set is in place, but “%1” stayed behind with the earlier set, in %2: %3</translation>
    </message>
    <message>
        <source>символическая ссылка, а не каталог: --assign пишет только в сам каталог, не по ссылке</source>
        <translation>a symbolic link, not a folder: --assign writes into the folder itself, never through a link</translation>
    </message>
    <message>
        <source>в каталоге символические ссылки (%1): %2; --assign не пишет по ссылкам, уберите их</source>
        <translation>the folder holds symbolic links (%1): %2; --assign never writes through links, remove them</translation>
    </message>
    <message>
        <source>в каталоге уже есть %1; --overwrite заменяет его</source>
        <translation>the folder already holds %1; --overwrite replaces it</translation>
    </message>
    <message>
        <source>--overwrite берёт из листа заданий выданные варианты, без него каталог не заменяется</source>
        <translation>--overwrite takes the variants handed out from the assignment sheet; without it the folder is not replaced</translation>
    </message>
    <message>
        <source>; прежние варианты оставлены %1, новых %2</source>
        <translation>; earlier variants kept %1, new %2</translation>
    </message>
    <message>
        <source>; выбыли из списка %1 (их номера больше не выдаются)</source>
        <translation>; left the list %1 (their numbers are never handed out again)</translation>
    </message>
    <message>
        <source>--assign и --grades</source>
        <translation>--assign and --grades</translation>
    </message>
    <message>
        <source>--grades требует --verify и --assignments ФАЙЛ: оценки ставятся студентам листа заданий</source>
        <translation>--grades needs --verify and --assignments FILE: the grades go to the students of the assignment sheet</translation>
    </message>
    <message>
        <source>--format нельзя с --grades: он пишет CSV для журнала оценок</source>
        <translation>--format cannot be used with --grades: it writes a CSV for the gradebook</translation>
    </message>
    <message>
        <source>--variant FILE даёт значения элементов сам: --r1, --l1, --r и --c1 с ним нельзя</source>
        <translation>--variant FILE gives the element values itself: --r1, --l1, --r and --c1 cannot be used with it</translation>
    </message>
    <message>
        <source>%1 принимает оценки за принятый, непринятый и (можно не указывать) несданный протокол через запятую: 5,2 или 5,2,0, а не «%2»</source>
        <translation>%1 takes the grades of an accepted, a refused and (optionally) a missing protocol, separated by commas: 5,2 or 5,2,0, not &apos;%2&apos;</translation>
    </message>
    <message>
        <source>нет ни одного протокола для проверки</source>
        <translation>there is no protocol to check</translation>
    </message>
    <message>
        <source>наибольшее отклонение A, B, C, D по показаниям при %1 В: %2 %</source>
        <translation>largest deviation of A, B, C, D from the readings at %1 V: %2 %</translation>
    </message>
    <message>
        <source>за %1 наборов подряд для варианта %2 опыт с C0 ни разу не определил знак φ во всех четырёх опытах при U1 = %3 В с A, B, C, D по показаниям в пределах %4 % от точных</source>
        <translation>in %1 sets drawn in a row for variant %2 the C0 test never told the sign of φ in all four tests at U1 = %3 V with A, B, C, D from the readings within %4 % of the exact ones</translation>
    </message>
    <message>
        <source>нет протокола</source>
        <translation>no protocol</translation>
    </message>
    <message>
        <source>ничего</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>с %1-го знака: %2 вместо %3</source>
        <translation>from character %1: %2 instead of %3</translation>
    </message>
    <message>
        <source>нет строки под нагрузкой с 0 &lt; Rн &lt; ∞ и I2 &gt; 0, по которой проверяется нагрузка</source>
        <translation>no row under load with 0 &lt; RL &lt; ∞ and I2 &gt; 0 for the check under load</translation>
    </message>
    <message>
        <source>Т-схема</source>
        <translation>T-equivalent</translation>
    </message>
    <message>
        <source>П-схема</source>
        <translation>Π-equivalent</translation>
    </message>
    <message>
        <source>не выводится %1: %2</source>
        <translation>cannot be derived: %1: %2</translation>
    </message>
    <message>
        <source>; опыты записаны при U1 = %1 В, а для этих значений элементов нужно не меньше %2 В</source>
        <translation>; the tests were recorded at U1 = %1 V, and these element values need at least %2 V</translation>
    </message>
    <message>
        <source>; опыт с C0 не определяет знак ни при каком U1: знак φ задаётся вручную</source>
        <translation>; the C0 test tells the sign at no U1: the sign of φ is set by hand</translation>
    </message>
    <message>
        <source>знак φ опыта %1 задан вручную неверно: вход %2</source>
        <translation>the sign of φ of test %1 is set by hand wrongly: the input is %2</translation>
    </message>
    <message>
        <source>индуктивный</source>
        <translation>inductive</translation>
    </message>
    <message>
        <source>ёмкостный</source>
        <translation>capacitive</translation>
    </message>
    <message>
        <source>символическая ссылка: в каталоге проверяются только обычные файлы, ссылка не читается</source>
        <translation>a symbolic link: only regular files of a folder are checked, a link is not read</translation>
    </message>
    <message>
        <source>это не протокол: в нём нет строки «n,connection,…»; начало файла: «%1»</source>
        <translation>not a protocol: it has no line &apos;n,connection,…&apos;; the file begins &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 (строк %2)</source>
        <translation>%1 (%2 rows)</translation>
    </message>
    <message>
        <source>строки разных наборов элементов: %1</source>
        <translation>rows of different element sets: %1</translation>
    </message>
    <message>
        <source>та же работа, что у студента %1 в %2 (группа копий %3)</source>
        <translation>the same work as student %1&apos;s in %2 (copy group %3)</translation>
    </message>
    <message>
        <source>одна работа в нескольких файлах (группа копий %1, файлов %2)</source>
        <translation>one piece of work in several files (copy group %1, %2 files)</translation>
    </message>
    <message>
        <source> (и ещё в %1)</source>
        <translation> (and in %1 more)</translation>
    </message>
    <message>
        <source>Группа копий %1 (файлов %2): %3</source>
        <translation>Copy group %1 (%2 files): %3</translation>
    </message>
    <message>
        <source>; работа студента %1, его файл %2</source>
        <translation>; the work of student %1, whose file is %2</translation>
    </message>
    <message>
        <source>%1: пропущены файлы не *.csv (%2): %3</source>
        <translation>%1: files not *.csv passed over (%2): %3</translation>
    </message>
    <message>
        <source>Без группы%1: студентов %2, принято %3, не принято %4, без протокола %5</source>
        <translation>No group%1: students %2, accepted %3, not accepted %4, without a protocol %5</translation>
    </message>
    <message>
        <source>Группа «%1»: студентов %2, принято %3, не принято %4, без протокола %5</source>
        <translation>Group &apos;%1&apos;: students %2, accepted %3, not accepted %4, without a protocol %5</translation>
    </message>
    <message>
        <source>, вариант %1</source>
        <translation>, variant %1</translation>
    </message>
    <message>
        <source>Без протокола (%1): %2</source>
        <translation>Without a protocol (%1): %2</translation>
    </message>
    <message>
        <source>в каталоге нет протоколов (*.csv)</source>
        <translation>the folder holds no protocols (*.csv)</translation>
    </message>
    <message>
        <source>%1: новый набор не ставится на место (%2), а прежний остался в %3, новый — в %4</source>
        <translation>%1: the new set cannot be put in place (%2), and the earlier one stayed in %3, the new one in %4</translation>
    </message>
    <message>
        <source>ожидалось shown, check или hidden в столбце «results», найдено «%1»</source>
        <translation>expected shown, check or hidden in the column “results”, found “%1”</translation>
    </message>
    <message>
        <source>ожидался допуск вида «1 %, 1°» в столбце «tolerance», найдено «%1»</source>
        <translation>expected a tolerance such as “1 %, 1°” in the column “tolerance”, found “%1”</translation>
    </message>
    <message>
        <source>раздел расчёта повреждён: %1</source>
        <translation>the calculation section is damaged: %1</translation>
    </message>
    <message>
        <source>shown, check или hidden</source>
        <translation>shown, check or hidden</translation>
    </message>
    <message>
        <source>допуск вида «1 %, 1°», не больше «%1»</source>
        <translation>a tolerance such as “1 %, 1°”, at most “%1”</translation>
    </message>
    <message>
        <source>процент от 0 до 100</source>
        <translation>a percentage from 0 to 100</translation>
    </message>
    <message>
        <source>расчёта студента в протоколе нет, а нужно не меньше %1 % верно</source>
        <translation>the protocol holds no calculation of the student&apos;s, and at least %1 % right is required</translation>
    </message>
    <message>
        <source>в расчёте верно %1 из %2 ячеек (%3 %), а нужно не меньше %4 %</source>
        <translation>the calculation has %1 of %2 cells right (%3 %), and at least %4 % is required</translation>
    </message>
    <message>
        <source>-</source>
        <extracomment>the minus sign of a number in a table printed for a person</extracomment>
        <translation>−</translation>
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
  --variant FILE     с --protocol — значения элементов из файла варианта
                     (NAME.twoport-variant, его пишет --assign), а с --format
                     protocol и заголовок: студент, группа, номер варианта;
                     FILE — имя, которое кончается на .twoport-variant или
                     содержит «/»
                       twoport-readings --protocol --variant class/Иванов_Иван.twoport-variant \
                         --format protocol --date 2024-05-14 &gt; ivanov-key.csv
  --student NAME, --group G, --variant N, --date YYYY-MM-DD
                     заголовок эталонного протокола, который пишет
                     --format protocol, как его сохраняет окно протокола
                       twoport-readings --protocol --r1 17 --c1 90 --format protocol \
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
  --variant FILE     with --protocol, the element values of a variant file
                     (NAME.twoport-variant, written by --assign), and with
                     --format protocol its header too: student, group, variant
                     number; FILE is a name ending in .twoport-variant or
                     holding a &quot;/&quot;
                       twoport-readings --protocol --variant class/Иванов_Иван.twoport-variant \
                         --format protocol --date 2024-05-14 &gt; ivanov-key.csv
  --student NAME, --group G, --variant N, --date YYYY-MM-DD
                     the header of the reference protocol --format protocol
                     writes, as the protocol window saves it
                       twoport-readings --protocol --r1 17 --c1 90 --format protocol \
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
                     каждая строка — показания стенда, все строки одного
                     набора элементов, каждый из четырёх опытов есть без C0 и
                     с C0, из них выводится каждая таблица работы (четыре
                     входных сопротивления со знаками, A, B, C, D, Т- и
                     П-схемы, Zc1, Zc2, g; при слишком низком U1 названо
                     наименьшее, при котором выводится), есть строка под
                     нагрузкой с 0 &lt; Rн и I2 &gt; 0, и ни один другой файл не
                     делит с ним работу. Два файла делят работу, когда у них
                     есть общая строка четырёх опытов (то же состояние и те же
                     показания): копия найдётся и с переставленными,
                     добавленными или переснятыми строками; такие файлы
                     сведены в группу, одной строкой на группу. Строки могут
                     идти в любом порядке и с пропусками номеров; чего не
                     хватает, названо. Файл, пересохранённый электронной
                     таблицей (&quot;;&quot; или табуляция, любой десятичный знак,
                     лишние цифры), читается. Символическая ссылка в папке не
                     читается, а из файла, который не протокол, показано не
                     больше 12 первых знаков; управляющие знаки в любом выводе
                     экранированы. Остальные файлы папки названы одной
                     строкой, sheet.csv, который записал --assign, пропущен.
                     В конце — сводка, по строке на файл, со студентом,
                     группой и вариантом из его заголовка: в тексте &quot;PATH —
                     STUDENT, GROUP, вариант N: принят&quot;, в csv столбцы file,
                     student,group,variant,verdict,rows,reasons,codes,
                     copy_group,notes (verdict — accepted, not_accepted,
                     unreadable или skipped; codes — постоянные коды причин,
                     по одному на причину: not_derivable, copy, …), в json —
                     объект на файл.
                     Что доказывает «принят»: показания — те, что стенд даёт
                     для значений элементов в файле (а с --assignments — что
                     это значения, выданные названному студенту), и работу
                     можно выполнить по ним. Что студент сидел за стендом, это
                     не доказывает: те же строки пишет --protocol, а файл можно
                     передать и переименовать. Кто снял строки, показывает
                     только сервер класса, который записывает их по мере
                     снятия.
                       twoport-readings --verify class/ late.csv
  --assignments FILE с --verify — ведомость преподавателя sheet.csv, которую
                     записал --assign: протокол тогда принимается, только если
                     его заголовок называет студента из ведомости (студента и
                     группу или один номер варианта) и в каждой строке стоят
                     значения элементов этого студента. Имена сравниваются,
                     как их пишут люди: в Unicode NFC, без пробелов по краям и
                     лишних внутри, ё = е, группа без учёта регистра; имя,
                     набранное иначе, при верных номере и значениях принято с
                     пометкой, где оно отличается (коды знаков). В группе
                     копий принят тот файл, значения которого — его студента,
                     остальные названы копиями его работы; два протокола
                     одного варианта названы оба; студенты без протокола
                     перечислены, и дан счёт по каждой группе
                       twoport-readings --verify class/ --assignments class/sheet.csv
  --grades moodle    с --verify и --assignments — вместо сводки CSV для импорта
                     оценок в Moodle: строка на студента ведомости, столбцы ID
                     number и Email address (из третьего и четвёртого столбца
                     списка --names, адрес — тот, где есть «@»), Student,
                     Group, Grade и Feedback (вердикт и причины)
  --grade-values A,N[,M]
                     оценки за принятый протокол, за непринятый и (если
                     указана) за отсутствующий; по умолчанию 1,0 и пусто
                       twoport-readings --verify class/ --assignments class/sheet.csv \
                         --names group.txt --grades moodle --grade-values 5,2
</source>
        <translation>  --verify PATH...   checks the protocols of a class: every file given and
                     every *.csv in a folder given (--verify may be repeated;
                     every argument that is not an option is a PATH too, and
                     all after -- are). Each row is recalculated from its state
                     and separator; a protocol is accepted when every row is
                     the bench&apos;s own, all rows are of one element set, each of
                     the four tests is there without and with C0, every table
                     of the exercise derives from them (the four input
                     impedances with their signs, A, B, C, D, the T- and
                     Π-equivalents, Zc1, Zc2, g; at too low a U1 the lowest
                     that works is named), a row under load with 0 &lt; RL and
                     I2 &gt; 0 is there, and no other file shares its work. Two
                     files share work when they have a row of the four tests
                     in common (the same state and readings): a copy is found
                     with its rows reordered, added to or taken again; such
                     files form a group, one line a group. Rows may come in
                     any order and with gaps in their numbers; what is missing
                     is named. A file a spreadsheet saved back (&quot;;&quot; or tab,
                     either decimal mark, longer digits) is read. A symbolic
                     link in a folder is not read, of a file that is no
                     protocol at most its first 12 characters are shown, and
                     control characters are escaped in every output. The
                     folder&apos;s other files are named in one line, a sheet.csv
                     that --assign wrote is skipped.
                     Ends with a summary, a line a file with the student,
                     group and variant of its header: text &quot;PATH — STUDENT,
                     GROUP, variant N: accepted&quot;, csv columns file,student,
                     group,variant,verdict,rows,reasons,codes,copy_group,notes
                     (verdict accepted, not_accepted, unreadable or skipped;
                     codes the stable codes of the reasons, one a reason:
                     not_derivable, copy, …), json an object a file.
                     What &quot;accepted&quot; proves: the readings are the ones the
                     bench gives for the element values in the file (and with
                     --assignments that these are the values handed to the
                     student named), and the exercise can be done from them.
                     It does not prove that the student sat at the bench:
                     --protocol writes the same rows, and a file can be passed
                     on and renamed. Only the class server, which records the
                     rows as they are taken, shows who took them.
                       twoport-readings --verify class/ late.csv
  --assignments FILE with --verify, the teacher&apos;s sheet.csv of --assign: a
                     protocol is then accepted only when its header names a
                     student of the sheet (student and group, or the variant
                     number alone) and every row has that student&apos;s element
                     values. Names are compared as people write them: in
                     Unicode NFC, without blanks at the ends or doubled ones
                     inside, Cyrillic yo as ye, the group&apos;s letter case
                     aside; a name
                     typed otherwise with the right number and values is
                     accepted with a note where it differs (the code points).
                     In a copy group the file whose values are its student&apos;s
                     own is accepted, the others named as copies of its work;
                     two protocols of one variant are both named; the
                     students without a protocol are listed, with counts for
                     each group
                       twoport-readings --verify class/ --assignments class/sheet.csv
  --grades moodle    with --verify and --assignments, instead of the summary a
                     CSV for Moodle&apos;s grade import: a row a student of the
                     sheet, the columns ID number and Email address (from the
                     third and fourth column of the --names list, the address
                     the one with &quot;@&quot;), Student, Group, Grade and Feedback
                     (the verdict and its reasons)
  --grade-values A,N[,M]
                     the grades of an accepted protocol, a refused one and
                     (when given) a missing one; 1, 0 and none by default
                       twoport-readings --verify class/ --assignments class/sheet.csv \
                         --names group.txt --grades moodle --grade-values 5,2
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
ожидалось; --verify всё равно проверяет остальные), а с --verify и когда
проверять нечего; с --verify 3, если какой-то протокол не принят; с --assign
1, если FILE нельзя прочитать или в нём нет списка студентов, либо в DIR
нельзя писать, в ней символические ссылки или уже есть файлы вариантов без
--overwrite. Также 1, если вывод нельзя записать (диск полон, стандартный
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
expected; --verify still checks the others), and with --verify when there is
nothing to check; with --verify 3 when some protocol is not accepted; with
--assign 1 when FILE cannot be read or is no list of students, or DIR cannot
be written, holds symbolic links or already holds variant files without
--overwrite. 1 as well when the output cannot be written (a full disk, a
closed standard output): standard error says so, and a file standard output
was sent to is left as it was.
</translation>
    </message>
    <message>
        <source>  --variants N       N наборов значений элементов (от 1 до 10000) для группы:
                     R1 10..60 Ом с шагом 1, L1 0.05..0.50 Гн с шагом 0.01,
                     R 20..100 Ом с шагом 1, C1 20..200 мкФ с шагом 5; набор
                     тянется заново, пока опыт с C0 оставлял бы знак
                     какого-либо входного сопротивления неизвестным или A, B,
                     C, D, выведенные из показаний при 100 В (с округлением до
                     сотых), отличались бы от точных больше чем на 2 % (в
                     ведомости — наибольшее отклонение, worst_percent); каждый —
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
                     вариантов, без --overwrite не принимается. После имени и
                     группы в FILE можно дать номер ID и адрес почты для
                     --grades. Весь набор пишется в новую папку рядом и
                     подменяет прежнюю разом: при сбое прежний набор цел, и
                     об этом сказано; символические ссылки в DIR не
                     принимаются
                       twoport-readings --names group.txt --assign class --seed 2024
  --overwrite        --assign поверх прежнего sheet.csv: ведомость — запись о
                     том, кто что получил. Оставшийся в FILE студент сохраняет
                     свой вариант, файл и строку ведомости байт в байт; новый
                     получает следующий, ещё не выданный номер; у выбывшего
                     строка остаётся с removed вместо shown, файл удаляется, а
                     номер больше не выдаётся
  --hidden           --assign пишет варианты, значения элементов которых стенд
                     студенту не показывает. Файл не секрет: значения стоят в
                     нём открытым текстом, и прочесть их может любой
  --results P        --assign: кто считает таблицы 2–5: shown (программа, по
                     умолчанию), check (студент, «Проверить» отмечает верно и
                     неверно) или hidden (студент, отметки только у
                     преподавателя, в --verify)
  --tolerance T      --assign: допуск проверки расчёта, «1 %, 1°» по умолчанию:
                     модуль в пределах процента, угол в пределах градусов
  --require-calculation P
                     --verify не принимает протокол, в котором верно меньше P %
                     ячеек расчёта студента
</source>
        <translation>  --variants N       N element sets (1 to 10000) for a group: R1 10..60 ohms by
                     1, L1 0.05..0.50 H by 0.01, R 20..100 ohms by 1, C1
                     20..200 uF by 5, drawn again while the C0 test would leave
                     the sign of some input impedance unknown or A, B, C, D
                     derived from the readings at 100 V (rounded to
                     hundredths) would stray more than 2 % from the exact ones
                     (the sheet gives the largest deviation, worst_percent);
                     each with the four tests&apos; readings without C0 at --u1
                     (default 100) and A, B, C, D exact and as derived from
                     the readings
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
                     files is refused without --overwrite. After the name and
                     group FILE may give an ID number and an e-mail address
                     for --grades. The whole set is written into a new folder
                     beside DIR and swapped in at once: after a failure the
                     earlier set is whole, and that is said; symbolic links
                     in DIR are refused
                       twoport-readings --names group.txt --assign class --seed 2024
  --overwrite        --assign over an earlier sheet.csv: the sheet is the
                     record of who got what. A student still in FILE keeps
                     their variant, their file and their line of the sheet
                     byte for byte; a new one gets the next number never
                     handed out; a student who left keeps their line with
                     removed in place of shown, their file is removed, and
                     their number is never handed out again
  --hidden           --assign writes variants whose element values the bench
                     does not show the student. The file is no secret: the
                     values stand in it as plain text for anyone to read
  --results P        --assign: who computes the tables 2 to 5: shown (the
                     program, the default), check (the student; Check marks
                     each cell right or wrong) or hidden (the student; marks
                     only for the teacher, in --verify)
  --tolerance T      --assign: how near the student&apos;s values must come, “1 %,
                     1°” by default: the modulus within the percent, the angle
                     within the degrees
  --require-calculation P
                     --verify accepts no protocol with fewer than P % of the
                     student&apos;s calculated cells right
</translation>
    </message>
</context>
</TS>
