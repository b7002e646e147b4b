<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>ApplicationTitle</name>
    <message>
        <source>Исследование четырехполюсника</source>
        <translation>Two-Port Network Study</translation>
    </message>
</context>
<context>
    <name>ElementsNotice</name>
    <message>
        <source>Параметры элементов изменились: строки %1 записаны при других значениях R1, L1, R, C1 и не используются в расчёте таблиц. Новая строка записана; Ctrl+Z отменит её запись.</source>
        <translation>The element values have changed: rows %1 were recorded with other values of R1, L1, R2, C1 and are not used in the tables. The new row is recorded; Ctrl+Z undoes it.</translation>
    </message>
</context>
<context>
    <name>LoadChart</name>
    <message>
        <source>U2 от I2</source>
        <translation>U2 against I2</translation>
    </message>
    <message>
        <source>I1 от I2</source>
        <translation>I1 against I2</translation>
    </message>
    <message>
        <source>КПД η от Rн</source>
        <translation>Efficiency η against RL</translation>
    </message>
    <message>
        <source>, U1 = %1 %2</source>
        <translation>, U1 = %1 %2</translation>
    </message>
    <message>
        <source>по A, B, C, D из опытов</source>
        <translation>from A, B, C, D of the tests</translation>
    </message>
    <message>
        <source>по параметрам элементов</source>
        <translation>from the element values</translation>
    </message>
    <message>
        <source>%1: Rн = %2 %3, I2 = %4 %5, U2 = %6 %7, I1 = %8 %5, η = %9</source>
        <translation>%1: RL = %2 %3, I2 = %4 %5, U2 = %6 %7, I1 = %8 %5, η = %9</translation>
    </message>
    <message>
        <source>Нагрузочная характеристика</source>
        <translation>Load characteristic</translation>
    </message>
    <message>
        <source>Характеристика не сохранена в «%1»: %2</source>
        <translation>The characteristic was not saved to “%1”: %2</translation>
    </message>
    <message>
        <source>Характеристика не сохранена в «%1»: изображение не закодировано в PNG</source>
        <translation>The characteristic was not saved to “%1”: the image could not be encoded as PNG</translation>
    </message>
    <message>
        <source>Нагрузочной характеристики ещё нет: запишите опыт под нагрузкой (нагрузка включена, короткое замыкание выключено, без C0) при пяти или более положениях реостата Rн</source>
        <translation>No load characteristic yet: record the test under load (load on, short circuit off, without C0) at five or more positions of the rheostat RL</translation>
    </message>
    <message numerus="yes">
        <source>измерено (точек: %n)</source>
        <translation>
            <numerusform>measured (%n point)</numerusform>
            <numerusform>measured (%n points)</numerusform>
        </translation>
    </message>
    <message>
        <source>Rн</source>
        <translation>RL</translation>
    </message>
    <message>
        <source>Прямое включение</source>
        <translation>Direct connection</translation>
    </message>
    <message>
        <source>Обратное включение</source>
        <translation>Reverse connection</translation>
    </message>
</context>
<context>
    <name>MeasurementModel</name>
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
        <source>R1, Ом</source>
        <translation>R1, Ω</translation>
    </message>
    <message>
        <source>L1, Гн</source>
        <translation>L1, H</translation>
    </message>
    <message>
        <source>R, Ом</source>
        <translation>R2, Ω</translation>
    </message>
    <message>
        <source>C1, мкФ</source>
        <translation>C1, µF</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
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
        <source>%1: строка не используется в расчёте</source>
        <translation>%1: the row is not used in the calculation</translation>
    </message>
    <message>
        <source>F2 или двойной щелчок — изменить примечание</source>
        <translation>F2 or a double click: edit the note</translation>
    </message>
    <message>
        <source>Строка %1: %2</source>
        <translation>Row %1: %2</translation>
    </message>
    <message>
        <source>скрыто</source>
        <translation>hidden</translation>
    </message>
    <message>
        <source>строка используется в таблицах</source>
        <translation>the tables use this row</translation>
    </message>
</context>
<context>
    <name>ProcedureHelp</name>
    <message>
        <source>Порядок выполнения работы</source>
        <translation>Laboratory procedure</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ProtocolBook</name>
    <message>
        <source>Последний пересчёт остановлен ошибкой «%1»: показания не записаны. Исправьте параметры и пересчитайте, затем запишите показания</source>
        <translation>The last recalculation was stopped by the error “%1”: the readings were not recorded. Correct the values and recalculate, then record the readings</translation>
    </message>
    <message>
        <source>В протоколе уже %1 строк: больше в один файл не входит</source>
        <translation>The protocol already has %1 rows: no more fit in one file</translation>
    </message>
    <message>
        <source>Протокол не сохранён в «%1»: %2. Строки остались в окне, прежний файл не изменён</source>
        <translation>The protocol was not saved to “%1”: %2. The rows stay in the window, the file there before is unchanged</translation>
    </message>
    <message>
        <source>Файл «%1» не открыт: %2. Протокол в окне не изменён</source>
        <translation>The file “%1” was not opened: %2. The protocol in the window is unchanged</translation>
    </message>
    <message>
        <source>запись показаний</source>
        <translation>recording of readings</translation>
    </message>
    <message>
        <source>удаление строки</source>
        <translation>deletion of a row</translation>
    </message>
    <message>
        <source>удаление строк</source>
        <translation>deletion of rows</translation>
    </message>
    <message>
        <source>примечание</source>
        <translation>note</translation>
    </message>
    <message>
        <source>такого файла нет</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>файл не читается (%1)</source>
        <translation>the file cannot be read (%1)</translation>
    </message>
    <message>
        <source>Показаний ещё нет: соберите схему опыта, включите источник кнопкой ON, затем запишите показания</source>
        <translation>No readings yet: set up the circuit of a test, switch the source on with ON, then record the readings</translation>
    </message>
    <message>
        <source>Источник выключен: показания не записаны. Включите источник кнопкой ON</source>
        <translation>The source is off: the readings were not recorded. Switch the source on with ON</translation>
    </message>
    <message>
        <source>заголовок протокола</source>
        <translation>protocol header</translation>
    </message>
    <message>
        <source>Показания записаны в протокол, но не в резервную копию: %1. Сохраните протокол в файл</source>
        <translation>The readings were recorded in the protocol but not in its backup copy: %1. Save the protocol to a file</translation>
    </message>
    <message>
        <source>знак φ, заданный вручную</source>
        <translation>the sign of φ set by hand</translation>
    </message>
    <message>
        <source>Напряжение источника равно нулю: показания не записаны. Поднимите напряжение движком U1</source>
        <translation>The source voltage is zero: the readings were not recorded. Raise the voltage with the U1 slider</translation>
    </message>
    <message>
        <source>расчёт: %1</source>
        <translation>calculation: %1</translation>
    </message>
    <message>
        <source>и ещё %1</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>Повреждённая копия «%1» открыта только для чтения: прочитано строк: %2, пропущено повреждённых строк: %3.
%4
Сохраните протокол в новый файл</source>
        <translation>The damaged copy “%1” was opened read-only: rows read: %2, damaged lines skipped: %3.
%4
Save the protocol to a new file</translation>
    </message>
    <message>
        <source>это не обычный файл (канал FIFO, сокет или устройство), протокол из него не читается</source>
        <translation>this is not a regular file (a FIFO, a socket or a device); no protocol is read from it</translation>
    </message>
    <message>
        <source>ни одна строка измерений в нём не читается (%1)</source>
        <translation>not one measurement row in it can be read (%1)</translation>
    </message>
</context>
<context>
    <name>ProtocolCommands</name>
    <message>
        <source>Записать показания</source>
        <translation>Record readings</translation>
    </message>
    <message>
        <source>Протокол измерений…</source>
        <translation>Measurement protocol…</translation>
    </message>
    <message>
        <source>Порядок выполнения работы</source>
        <translation>Laboratory procedure</translation>
    </message>
    <message>
        <source>с C0</source>
        <translation>with C0</translation>
    </message>
    <message>
        <source>без C0</source>
        <translation>without C0</translation>
    </message>
    <message>
        <source>Резервная копия протокола</source>
        <translation>The protocol’s backup copy</translation>
    </message>
    <message>
        <source>%1 включение</source>
        <translation>%1 connection</translation>
    </message>
    <message>
        <source>Записана строка %1: %2</source>
        <translation>Row %1 recorded: %2</translation>
    </message>
</context>
<context>
    <name>ProtocolHeaderForm</name>
    <message>
        <source>Студент</source>
        <translation>Student</translation>
    </message>
    <message>
        <source>Фамилия и имя студента, выполнившего работу</source>
        <translation>The name of the student who did the work</translation>
    </message>
    <message>
        <source>Группа</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Учебная группа студента</source>
        <translation>The student&apos;s group</translation>
    </message>
    <message>
        <source>Вариант</source>
        <translation>Variant</translation>
    </message>
    <message>
        <source>Номер варианта, выданного преподавателем</source>
        <translation>The number of the variant the teacher handed out</translation>
    </message>
    <message>
        <source>Дата работы</source>
        <translation>Date of work</translation>
    </message>
    <message>
        <source>Дата выполнения работы, ГГГГ-ММ-ДД</source>
        <translation>The date the work was done, YYYY-MM-DD</translation>
    </message>
    <message>
        <source>Программа</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Программа и её версия, в которой записан протокол</source>
        <translation>The program and its version that recorded the protocol</translation>
    </message>
    <message>
        <source>Заголовок протокола</source>
        <translation>Protocol header</translation>
    </message>
</context>
<context>
    <name>ProtocolRecovery</name>
    <message>
        <source>резервная копия «%1» не удалена: %2</source>
        <translation>the backup copy “%1” was not removed: %2</translation>
    </message>
    <message>
        <source>резервная копия «%1» не записана: %2</source>
        <translation>the backup copy “%1” was not written: %2</translation>
    </message>
    <message>
        <source>все %1 резервных копий в «%2» заняты другими программами</source>
        <translation>all %1 backup copies in “%2” are held by other programs</translation>
    </message>
    <message>
        <source>резервная копия «%1» не читается: %2</source>
        <translation>the backup copy “%1” cannot be read: %2</translation>
    </message>
    <message>
        <source>резервная копия «%1» повреждена (%2), ни одна строка в ней не читается; файл оставлен как есть</source>
        <translation>the backup copy “%1” is damaged (%2) and no row of it can be read; the file is left as it is</translation>
    </message>
    <message>
        <source>он пуст или повреждён</source>
        <translation>it is empty or damaged</translation>
    </message>
    <message>
        <source>его оставила программа на другом компьютере, «%1»</source>
        <translation>a program on another computer, “%1”, left it</translation>
    </message>
    <message>
        <source>нет права записи в папку «%1»: резервной копии протокола нет</source>
        <translation>no permission to write to the folder “%1”: the protocol has no backup copy</translation>
    </message>
    <message>
        <source>резервная копия «%1» — папка, а не файл; она оставлена как есть</source>
        <translation>the recovery copy “%1” is a folder, not a file; it was left as it is</translation>
    </message>
    <message>
        <source>резервная копия «%1» — не обычный файл (канал FIFO, сокет или устройство); она оставлена как есть</source>
        <translation>the recovery copy “%1” is not a regular file (a FIFO, a socket or a device); it was left as it is</translation>
    </message>
    <message>
        <source>резервная копия «%1» повреждена (%2) и не скопирована в «%3»: %4; файл оставлен как есть</source>
        <translation>the recovery copy “%1” is damaged (%2) and was not copied to “%3”: %4; the file was left as it is</translation>
    </message>
    <message>
        <source>восстановлено строк: %1, пропущено повреждённых строк: %2 (%3)</source>
        <translation>rows restored: %1, damaged lines skipped: %2 (%3)</translation>
    </message>
    <message>
        <source>резервная копия «%1» повреждена: %2; весь файл сохранён как «%3»</source>
        <translation>the recovery copy “%1” is damaged: %2; the whole file was kept as “%3”</translation>
    </message>
    <message>
        <source>резервная копия «%1» повреждена: %2</source>
        <translation>the recovery copy “%1” is damaged: %2</translation>
    </message>
    <message>
        <source>его оставила программа на другом компьютере с тем же именем «%1» (machine-id %2, у этого компьютера %3)</source>
        <translation>a program on another computer with the same name, “%1”, left it (machine-id %2, this computer’s is %3)</translation>
    </message>
    <message>
        <source>нет папки для резервной копии протокола</source>
        <translation>there is no folder for the protocol’s recovery copy</translation>
    </message>
    <message>
        <source>ещё одна резервная копия, «%1», хранит строки (%2), записанные %3. Они вернутся при следующем запуске, когда строки этого протокола будут сохранены в файл; или откройте «%1» командой «Открыть протокол…»</source>
        <translation>another recovery copy, “%1”, holds rows (%2) written on %3. They come back at the next start once the rows of this protocol are saved to a file; or open “%1” with “Open protocol…”</translation>
    </message>
    <message>
        <source>строки резервной копии «%1» восстановлены, но сохранять их в неё нельзя</source>
        <translation>the rows of the recovery copy “%1” were restored, but they cannot be kept in it</translation>
    </message>
    <message>
        <source>резервная копия «%1» заперта файлом «%2», но %3. Её строки восстановлены и сохраняются в резервную копию этой программы; «%1» и «%2» оставлены как есть: если программа, которая их оставила, не запущена, удалите оба файла</source>
        <translation>the recovery copy “%1” is locked by the file “%2”, but %3. Its rows were restored and are kept in this program’s recovery copy; “%1” and “%2” were left as they are: if the program that left them is not running, delete both files</translation>
    </message>
    <message>
        <source>резервной копии протокола не будет: %1</source>
        <translation>the protocol will have no recovery copy: %1</translation>
    </message>
</context>
<context>
    <name>ProtocolReport</name>
    <message>
        <source>Таблица %1. %2</source>
        <translation>Table %1. %2</translation>
    </message>
    <message>
        <source>Измерения</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>записей нет</source>
        <translation>no records</translation>
    </message>
    <message>
        <source>нет строк</source>
        <translation>no rows</translation>
    </message>
    <message>
        <source>Записей нет.</source>
        <translation>No records.</translation>
    </message>
    <message>
        <source>Параметры элементов (последняя запись): R1 = %1 Ом, L1 = %2 Гн, R = %3 Ом, C1 = %4 мкФ.</source>
        <translation>Element values (the last record): R1 = %1 Ω, L1 = %2 H, R2 = %3 Ω, C1 = %4 µF.</translation>
    </message>
    <message>
        <source>Протокол измерений от %1. Строк: %2.</source>
        <translation>Measurement protocol of %1. Rows: %2.</translation>
    </message>
    <message>
        <source>Отчёт не записан в «%1»: %2</source>
        <translation>The report was not written to “%1”: %2</translation>
    </message>
    <message>
        <source>dd.MM.yyyy</source>
        <translation>yyyy-MM-dd</translation>
    </message>
    <message>
        <source>Параметры элементов скрыты: четырехполюсник определяется по измерениям на его зажимах.</source>
        <translation>The element values are hidden: the two-port is identified from measurements at its terminals.</translation>
    </message>
    <message>
        <source>Студент:</source>
        <translation>Student:</translation>
    </message>
    <message>
        <source>Группа:</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>Вариант:</source>
        <translation>Variant:</translation>
    </message>
    <message>
        <source>Дата работы:</source>
        <translation>Date of work:</translation>
    </message>
    <message>
        <source>Программа:</source>
        <translation>Program:</translation>
    </message>
    <message>
        <source>Оценка преподавателя:</source>
        <translation>Teacher&apos;s mark:</translation>
    </message>
    <message>
        <source>Подпись преподавателя:</source>
        <translation>Teacher&apos;s signature:</translation>
    </message>
    <message>
        <source>Полужирным — строки, которые используют таблицы 2–5.</source>
        <translation>In bold: the rows the tables 2 to 5 use.</translation>
    </message>
    <message>
        <source>Нагрузочная характеристика</source>
        <translation>Load characteristic</translation>
    </message>
    <message>
        <source>Векторная диаграмма: %1, строка %2</source>
        <translation>Phasor diagram: %1, row %2</translation>
    </message>
    <message>
        <source>Страница %1 из %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Расчёт студента; проверок: %1.</source>
        <translation>The student&apos;s calculation; checks: %1.</translation>
    </message>
</context>
<context>
    <name>ProtocolWindow</name>
    <message>
        <source>Протокол (*.csv);;Все файлы (*)</source>
        <translation>Protocol (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Отчёт PDF (*.pdf)</source>
        <translation>PDF report (*.pdf)</translation>
    </message>
    <message>
        <source>Входные сопротивления</source>
        <translation>Input impedances</translation>
    </message>
    <message>
        <source>Коэффициенты</source>
        <translation>A, B, C, D</translation>
    </message>
    <message>
        <source>Производные параметры</source>
        <translation>Derived parameters</translation>
    </message>
    <message>
        <source>Проверка под нагрузкой</source>
        <translation>Check under load</translation>
    </message>
    <message>
        <source>Таблица %1. %2</source>
        <translation>Table %1. %2</translation>
    </message>
    <message>
        <source>Таблица 1. Измерения</source>
        <translation>Table 1. Measurements</translation>
    </message>
    <message>
        <source>Записанные строки. Delete удаляет выделенные, Ctrl+Z возвращает, F2 правит примечание</source>
        <translation>The recorded rows. Delete deletes the selected ones, Ctrl+Z brings them back, F2 edits the note</translation>
    </message>
    <message>
        <source>Новый протокол</source>
        <translation>New protocol</translation>
    </message>
    <message>
        <source>Открыть протокол…</source>
        <translation>Open protocol…</translation>
    </message>
    <message>
        <source>Сохранить протокол…</source>
        <translation>Save protocol…</translation>
    </message>
    <message>
        <source>Сохранить протокол как…</source>
        <translation>Save protocol as…</translation>
    </message>
    <message>
        <source>Экспорт отчёта (PDF)…</source>
        <translation>Export report (PDF)…</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Закрыть окно</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>Удалить строки</source>
        <translation>Delete rows</translation>
    </message>
    <message>
        <source>Изменить примечание</source>
        <translation>Edit note</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Отменить: %1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>Повторить: %1</source>
        <translation>Redo: %1</translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Правка</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Протокол измерений</source>
        <translation>Measurement protocol</translation>
    </message>
    <message>
        <source>Протокол восстановлен из резервной копии от %1: это строки, записанные до того, как программа завершилась в прошлый раз. Сохраните их в файл или начните новый протокол.</source>
        <translation>The protocol was restored from the backup copy of %1: these are the rows recorded before the program ended last time. Save them to a file or start a new protocol.</translation>
    </message>
    <message>
        <source>Внимание: %1. Сохраните протокол в файл.</source>
        <translation>Warning: %1. Save the protocol to a file.</translation>
    </message>
    <message>
        <source>Протокол не сохранён в файл</source>
        <translation>The protocol is not saved to a file</translation>
    </message>
    <message>
        <source>Файл %1</source>
        <translation>File %1</translation>
    </message>
    <message>
        <source> (есть несохранённые изменения)</source>
        <translation> (unsaved changes)</translation>
    </message>
    <message>
        <source>Открыть протокол</source>
        <translation>Open protocol</translation>
    </message>
    <message>
        <source>Сохранить протокол</source>
        <translation>Save protocol</translation>
    </message>
    <message>
        <source>Экспорт отчёта</source>
        <translation>Export report</translation>
    </message>
    <message>
        <source>Строки протокола (%1) не сохранены в файл.</source>
        <translation>The protocol’s rows (%1) are not saved to a file.</translation>
    </message>
    <message>
        <source>Сохранить их, прежде чем %1?</source>
        <translation>Save them before you %1?</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don’t save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>начать новый протокол</source>
        <translation>start a new protocol</translation>
    </message>
    <message>
        <source>открыть другой протокол</source>
        <translation>open another protocol</translation>
    </message>
    <message>
        <source>протокол.csv</source>
        <translation>protocol.csv</translation>
    </message>
    <message>
        <source>отчёт.pdf</source>
        <translation>report.pdf</translation>
    </message>
    <message>
        <source>Отчёт записан: %1</source>
        <translation>Report written: %1</translation>
    </message>
    <message>
        <source>Печать отчёта</source>
        <translation>Print report</translation>
    </message>
    <message>
        <source>dd.MM.yyyy HH:mm:ss</source>
        <translation>yyyy-MM-dd HH:mm:ss</translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation>SVG picture (*.svg)</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Нагрузочная характеристика</source>
        <translation>Load characteristic</translation>
    </message>
    <message>
        <source>Сохранить характеристику (SVG)…</source>
        <translation>Save characteristic (SVG)…</translation>
    </message>
    <message>
        <source>Сохранить характеристику (PNG)…</source>
        <translation>Save characteristic (PNG)…</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Считать индуктивным</source>
        <translation>Take as inductive</translation>
    </message>
    <message>
        <source>Считать ёмкостным</source>
        <translation>Take as capacitive</translation>
    </message>
    <message>
        <source>Снять знак, заданный вручную</source>
        <translation>Remove the sign set by hand</translation>
    </message>
    <message>
        <source>Строка %1 заняла в таблицах место строки %2: опыт %3 с C0 записан ещё раз</source>
        <translation>Row %1 took the place of row %2 in the tables: test %3 with C0 recorded again</translation>
    </message>
    <message>
        <source>Строка %1 заняла в таблицах место строки %2: опыт %3 записан ещё раз</source>
        <translation>Row %1 took the place of row %2 in the tables: test %3 recorded again</translation>
    </message>
    <message>
        <source>Внимание: %1.</source>
        <translation>Warning: %1.</translation>
    </message>
    <message>
        <source>Сохранить характеристику</source>
        <translation>Save characteristic</translation>
    </message>
    <message>
        <source>выйти из программы</source>
        <translation>quit the program</translation>
    </message>
    <message>
        <source>характеристика.%1</source>
        <translation>characteristic.%1</translation>
    </message>
    <message>
        <source>Характеристика записана: %1</source>
        <translation>Characteristic written: %1</translation>
    </message>
    <message>
        <source>Проверить</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Отметить каждую заполненную ячейку расчёта: верно или неверно (Ctrl+Enter)</source>
        <translation>Mark every filled cell of the calculation right or wrong (Ctrl+Enter)</translation>
    </message>
    <message>
        <source>Раздел расчёта в файле повреждён (%1): строки протокола открыты, из расчёта взято то, что читается.</source>
        <translation>The file&apos;s calculation section is damaged (%1): the protocol&apos;s rows are open, and of the calculation what reads was taken.</translation>
    </message>
    <message>
        <source>Ячейка «%1»: «%2» не принято: %3</source>
        <translation>Cell “%1”: “%2” not taken: %3</translation>
    </message>
    <message>
        <source>Проверка %1: %2</source>
        <translation>Check %1: %2</translation>
    </message>
    <message>
        <source>Знак φ опыта %1 снят</source>
        <translation>Sign of φ of %1 cleared</translation>
    </message>
    <message>
        <source>Знак φ опыта %1 задан вручную: индуктивный</source>
        <translation>Sign of φ of %1 set by hand: inductive</translation>
    </message>
    <message>
        <source>Знак φ опыта %1 задан вручную: ёмкостный</source>
        <translation>Sign of φ of %1 set by hand: capacitive</translation>
    </message>
    <message>
        <source>Протокол сохранён: %1</source>
        <translation>Protocol saved: %1</translation>
    </message>
    <message>
        <source>Удалена строка %1</source>
        <translation>Row %1 deleted</translation>
    </message>
    <message>
        <source>Удалены строки %1</source>
        <translation>Rows %1 deleted</translation>
    </message>
    <message>
        <source>Знак φ задаётся в строке опыта: выберите опыт</source>
        <translation>The sign of φ is set on a test&apos;s row: choose a test</translation>
    </message>
    <message>
        <source>Знак φ задать нельзя: опыт ещё не измерен</source>
        <translation>The sign of φ cannot be set: the test has not been measured yet</translation>
    </message>
    <message>
        <source>Знак φ задать нельзя: его определил опыт с C0</source>
        <translation>The sign of φ cannot be set: the C0 test has told it</translation>
    </message>
</context>
<context>
    <name>Schematic</name>
    <message>
        <source>н</source>
        <comment>the load rheostat Rн: RL in English</comment>
        <translation>L</translation>
    </message>
</context>
<context>
    <name>twoport::Calculation</name>
    <message>
        <source>расчёт: %1 из %2 верно</source>
        <translation>calculation: %1 of %2 right</translation>
    </message>
    <message>
        <source>неверно: %1</source>
        <translation>wrong: %1</translation>
    </message>
    <message>
        <source>не заполнено: %1</source>
        <translation>empty: %1</translation>
    </message>
    <message>
        <source>не считаются: %1</source>
        <translation>not counted: %1</translation>
    </message>
    <message>
        <source>таблица %1: верно %2, неверно %3, не заполнено %4</source>
        <translation>table %1: right %2, wrong %3, empty %4</translation>
    </message>
    <message>
        <source>, не считаются %1</source>
        <translation>, not counted %1</translation>
    </message>
    <message>
        <source>верно</source>
        <translation>right</translation>
    </message>
    <message>
        <source>неверно</source>
        <translation>wrong</translation>
    </message>
    <message>
        <source>расчёт — часть работы студента</source>
        <translation>the calculation is the student&apos;s work</translation>
    </message>
</context>
<context>
    <name>twoport::Derivation</name>
    <message>
        <source>%1 неизвестно: %2</source>
        <translation>%1 unknown: %2</translation>
    </message>
    <message>
        <source>опыт %1 не записан</source>
        <translation>test %1 not recorded</translation>
    </message>
    <message>
        <source>нет строки с C0 для опыта %1</source>
        <translation>no row with C0 for test %1</translation>
    </message>
    <message>
        <source>опыт %1 записан только с другими параметрами элементов</source>
        <translation>test %1 recorded only with other element values</translation>
    </message>
    <message>
        <source>нет строки без C0 для опыта %1</source>
        <translation>no row without C0 for test %1</translation>
    </message>
    <message>
        <source>показание «%1» не число</source>
        <translation>reading “%1” is not a number</translation>
    </message>
    <message>
        <source>Входные сопротивления</source>
        <translation>Input impedances</translation>
    </message>
    <message>
        <source>Опыт</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Характер</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Z1хх/Z2хх</source>
        <translation>Z1OC/Z2OC</translation>
    </message>
    <message>
        <source>Z1кз/Z2кз</source>
        <translation>Z1SC/Z2SC</translation>
    </message>
    <message>
        <source>Коэффициенты четырёхполюсника</source>
        <translation>A, B, C, D parameters</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>По опытам</source>
        <translation>From the tests</translation>
    </message>
    <message>
        <source>По опытам, Re + jIm</source>
        <translation>From the tests, Re + jIm</translation>
    </message>
    <message>
        <source>По параметрам элементов</source>
        <translation>From the elements</translation>
    </message>
    <message>
        <source>По параметрам элементов, Re + jIm</source>
        <translation>From the elements, Re + jIm</translation>
    </message>
    <message>
        <source>Разница</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Проверка %1: %2</source>
        <translation>Check %1: %2</translation>
    </message>
    <message>
        <source>Производные параметры</source>
        <translation>Derived parameters</translation>
    </message>
    <message>
        <source>Т-схема: %1</source>
        <translation>T-equivalent: %1</translation>
    </message>
    <message>
        <source>П-схема: %1</source>
        <translation>π-equivalent: %1</translation>
    </message>
    <message>
        <source>продольная ветвь B</source>
        <translation>series branch B</translation>
    </message>
    <message>
        <source>ветвь стороны 1, B/(D − 1)</source>
        <translation>shunt branch of side 1, B/(D − 1)</translation>
    </message>
    <message>
        <source>ветвь стороны 2, B/(A − 1)</source>
        <translation>shunt branch of side 2, B/(A − 1)</translation>
    </message>
    <message>
        <source>Zc1 = √(Z1хх·Z1кз)</source>
        <translation>Zc1 = √(Z1OC·Z1SC)</translation>
    </message>
    <message>
        <source>Zc2 = √(Z2хх·Z2кз)</source>
        <translation>Zc2 = √(Z2OC·Z2SC)</translation>
    </message>
    <message>
        <source>Проверка под нагрузкой</source>
        <translation>Check under load</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>U1 по прибору</source>
        <translation>U1 measured</translation>
    </message>
    <message>
        <source>U1 расчётное</source>
        <translation>U1 calculated</translation>
    </message>
    <message>
        <source>I1 по прибору</source>
        <translation>I1 measured</translation>
    </message>
    <message>
        <source>I1 расчётный</source>
        <translation>I1 calculated</translation>
    </message>
    <message>
        <source>P по прибору</source>
        <translation>P measured</translation>
    </message>
    <message>
        <source>P расчётная</source>
        <translation>P calculated</translation>
    </message>
    <message>
        <source>Rн = %1 Ом, обратное включение</source>
        <translation>RL = %1 Ω, reverse connection</translation>
    </message>
    <message>
        <source>условие b0 &lt; 2|b| не выполнено: знак φ не определить</source>
        <translation>condition b0 &lt; 2|b| does not hold: the sign of φ cannot be told</translation>
    </message>
    <message>
        <source>проводимости с C0 и без C0 совпадают в пределах округления</source>
        <translation>the admittances with and without C0 agree within the rounding</translation>
    </message>
    <message>
        <source>I1 или U1 равны нулю</source>
        <translation>I1 or U1 is zero</translation>
    </message>
    <message>
        <source>другие параметры элементов</source>
        <translation>other element values</translation>
    </message>
    <message>
        <source>параметры элементов не читаются</source>
        <translation>the element values cannot be read</translation>
    </message>
    <message>
        <source>нет записей</source>
        <translation>no records</translation>
    </message>
    <message>
        <source>P равна нулю</source>
        <translation>P is zero</translation>
    </message>
    <message>
        <source>U2 или I2 равны нулю</source>
        <translation>U2 or I2 is zero</translation>
    </message>
    <message>
        <source>показание равно нулю</source>
        <translation>the reading is zero</translation>
    </message>
    <message>
        <source>точное значение равно нулю</source>
        <translation>the exact value is zero</translation>
    </message>
    <message>
        <source>значение не конечно</source>
        <translation>the value is not finite</translation>
    </message>
    <message>
        <source>неизвестно</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>L</source>
        <translation>inductive</translation>
    </message>
    <message>
        <source>C</source>
        <translation>capacitive</translation>
    </message>
    <message>
        <source>g = a + jb</source>
        <translation>γ = α + jβ</translation>
    </message>
    <message>
        <source>a</source>
        <translation>α</translation>
    </message>
    <message>
        <source>b</source>
        <translation>β</translation>
    </message>
    <message>
        <source>задан вручную</source>
        <translation>set by hand</translation>
    </message>
    <message>
        <source>знак φ %1 задан вручную</source>
        <translation>sign of φ of %1 set by hand</translation>
    </message>
    <message>
        <source>нет строк под нагрузкой без C0</source>
        <translation>no rows under load without C0</translation>
    </message>
    <message>
        <source>параметры элементов скрыты</source>
        <translation>the element values are hidden</translation>
    </message>
    <message>
        <source>Проверка Z1хх/Z2хх = Z1кз/Z2кз</source>
        <translation>Check Z1OC/Z2OC = Z1SC/Z2SC</translation>
    </message>
    <message>
        <source>Проверка</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Z1хх/Z2хх = Z1кз/Z2кз</source>
        <translation>Z1OC/Z2OC = Z1SC/Z2SC</translation>
    </message>
</context>
<context>
    <name>twoport::ProtocolFile</name>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>строка %1: </source>
        <translation>line %1: </translation>
    </message>
    <message>
        <source>строка %1, столбец %2: </source>
        <translation>line %1, column %2: </translation>
    </message>
    <message>
        <source>строка %1, столбец %2 (%3): </source>
        <translation>line %1, column %2 (%3): </translation>
    </message>
    <message>
        <source>ожидался текст в UTF-8, найдена неверная последовательность с байта %1</source>
        <translation>expected UTF-8 text, found an invalid sequence from byte %1</translation>
    </message>
    <message>
        <source>ожидалось поле в кавычках целиком, найдена кавычка внутри поля без кавычек</source>
        <translation>expected a wholly quoted field, found a quote inside an unquoted field</translation>
    </message>
    <message>
        <source>ожидалась закрывающая кавычка поля, найден конец файла</source>
        <translation>expected the closing quote of the field, found the end of the file</translation>
    </message>
    <message>
        <source>ожидался конец строки CRLF или LF, найден CR без LF</source>
        <translation>expected a CRLF or LF line end, found CR without LF</translation>
    </message>
    <message>
        <source>ожидалась запятая или конец строки после закрывающей кавычки, найдено %1</source>
        <translation>expected a comma or a line end after the closing quote, found %1</translation>
    </message>
    <message>
        <source>ожидалось %1 полей, найдено больше</source>
        <translation>expected %1 fields, found more</translation>
    </message>
    <message>
        <source>ожидалось %1 полей, найдено %2</source>
        <translation>expected %1 fields, found %2</translation>
    </message>
    <message>
        <source>ожидался заголовок столбца «%1», найдено %2</source>
        <translation>expected the column header “%1”, found %2</translation>
    </message>
    <message>
        <source>ожидалось 0 или 1, найдено %1</source>
        <translation>expected 0 or 1, found %1</translation>
    </message>
    <message>
        <source>ожидалось целое число от 0 до %1, найдено %2</source>
        <translation>expected a whole number from 0 to %1, found %2</translation>
    </message>
    <message>
        <source>ожидалась строка измерения %1, найдена пустая строка</source>
        <translation>expected measurement row %1, found an empty line</translation>
    </message>
    <message>
        <source>ожидалось %1 или %2, найдено %3</source>
        <translation>expected %1 or %2, found %3</translation>
    </message>
    <message>
        <source>ожидалось «.» или «,», найдено %1</source>
        <translation>expected “.” or “,”, found %1</translation>
    </message>
    <message>
        <source>файл протокола больше %1 МиБ, такой файл не открывается</source>
        <translation>the protocol file is larger than %1 MiB; such a file is not opened</translation>
    </message>
    <message>
        <source>ожидался заголовок «%1», найден пустой файл</source>
        <translation>expected the header “%1”, found an empty file</translation>
    </message>
    <message>
        <source>в протоколе больше %1 измерений, такой файл не открывается</source>
        <translation>the protocol has more than %1 measurements; such a file is not opened</translation>
    </message>
    <message>
        <source>ожидалась одна строка «%1», найдена вторая (первая — строка %2)</source>
        <translation>expected one line “%1”, found a second one (the first is line %2)</translation>
    </message>
    <message>
        <source>ожидалось «%1» и одно значение, найдено больше полей</source>
        <translation>expected “%1” and one value, found more fields</translation>
    </message>
    <message>
        <source>ожидалось «%1» и одно значение, найдено ещё поле %2</source>
        <translation>expected “%1” and one value, found another field %2</translation>
    </message>
    <message>
        <source>ожидался заголовок «%1», найден конец файла</source>
        <translation>expected the header “%1”, found the end of the file</translation>
    </message>
    <message>
        <source>ожидалось значение элемента, какое принимает стенд (число с разделителем «%1»), найдено %2</source>
        <translation>expected an element value the bench takes (a number with the separator “%1”), found %2</translation>
    </message>
    <message>
        <source>ожидалось показание прибора, какое даёт стенд (число с разделителем «%1»), найдено %2</source>
        <translation>expected a meter reading the bench gives (a number with the separator “%1”), found %2</translation>
    </message>
    <message>
        <source>столбец 2 (%1): ожидалось inductive или capacitive, найдено %2</source>
        <translation>column 2 (%1): expected inductive or capacitive, found %2</translation>
    </message>
    <message>
        <source>ожидался номер строки, целое число от 1 до %1, найдено %2</source>
        <translation>expected a row number, a whole number from 1 to %1, found %2</translation>
    </message>
    <message>
        <source>ожидался номер версии раздела расчёта, найдено %1</source>
        <translation>expected the version of the calculation section, found %1</translation>
    </message>
    <message>
        <source>раздел расчёта версии %1, а программа читает версии до %2</source>
        <translation>a calculation section of version %1, and the program reads versions up to %2</translation>
    </message>
    <message>
        <source>ожидалась одна строка «%1» в разделе расчёта, найдена вторая</source>
        <translation>expected one line “%1” in the calculation section, found a second</translation>
    </message>
    <message>
        <source>ожидалось shown, check или hidden, найдено %1</source>
        <translation>expected shown, check or hidden, found %1</translation>
    </message>
    <message>
        <source>ожидался допуск вида «1 %, 1°», найдено %1</source>
        <translation>expected a tolerance such as “1 %, 1°”, found %1</translation>
    </message>
    <message>
        <source>ожидалось число проверок, найдено %1</source>
        <translation>expected the number of checks, found %1</translation>
    </message>
    <message>
        <source>ожидалось имя ячейки, её текст и, может быть, %1, найдено больше</source>
        <translation>expected a cell name, its text and perhaps %1, found more</translation>
    </message>
    <message>
        <source>ожидались имя ячейки и её текст без управляющих символов</source>
        <translation>expected a cell name and its text without control characters</translation>
    </message>
    <message>
        <source>в разделе расчёта больше %1 ячеек</source>
        <translation>the calculation section has more than %1 cells</translation>
    </message>
    <message>
        <source>ожидалось примечание не длиннее %1 знаков, найдено %2</source>
        <translation>expected a note of at most %1 characters, found %2</translation>
    </message>
    <message>
        <source>ожидалось значение не длиннее %1 знаков, найдено %2</source>
        <translation>expected a value of at most %1 characters, found %2</translation>
    </message>
</context>
<context>
    <name>twoport::StudentValue</name>
    <message>
        <source>пример: %1</source>
        <translation>for example: %1</translation>
    </message>
    <message>
        <source>L или C</source>
        <translation>L or C</translation>
    </message>
    <message>
        <source>%1 или %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>текст длиннее %1 байт</source>
        <translation>a text longer than %1 bytes</translation>
    </message>
    <message>
        <source>не значение</source>
        <translation>not a value</translation>
    </message>
    <message>
        <source>ожидалось L или C</source>
        <translation>expected L or C</translation>
    </message>
    <message>
        <source>единица «%1» не подходит: здесь величина без единицы</source>
        <translation>the unit “%1” does not fit: this quantity has no unit</translation>
    </message>
    <message>
        <source>единица «%1» не подходит: здесь %2</source>
        <translation>the unit “%1” does not fit: this is in %2</translation>
    </message>
    <message>
        <source>здесь действительное число, без j и ∠</source>
        <translation>a real number here, without j and ∠</translation>
    </message>
    <message>
        <source>после ∠ нет угла</source>
        <translation>no angle after ∠</translation>
    </message>
    <message>
        <source>число вне разумных пределов</source>
        <translation>a number beyond reason</translation>
    </message>
    <message>
        <source>пусто</source>
        <translation>empty</translation>
    </message>
</context>
<context>
    <name>twoport::TestKind</name>
    <message>
        <source>Rн = %1 Ом</source>
        <translation>RL = %1 Ω</translation>
    </message>
    <message>
        <source>1хх</source>
        <translation>1OC</translation>
    </message>
    <message>
        <source>1кз</source>
        <translation>1SC</translation>
    </message>
    <message>
        <source>2хх</source>
        <translation>2OC</translation>
    </message>
    <message>
        <source>2кз</source>
        <translation>2SC</translation>
    </message>
    <message>
        <source>под нагрузкой</source>
        <translation>under load</translation>
    </message>
    <message>
        <source>прямое</source>
        <translation>direct</translation>
    </message>
    <message>
        <source>обратное</source>
        <translation>reverse</translation>
    </message>
</context>
<context>
    <name>twoport::Unit</name>
    <message>
        <source>Ом</source>
        <translation>Ω</translation>
    </message>
    <message>
        <source>См</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Гн</source>
        <translation>H</translation>
    </message>
    <message>
        <source>мкФ</source>
        <translation>µF</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>А</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Вт</source>
        <translation>W</translation>
    </message>
    <message>
        <source>Нп</source>
        <translation>Np</translation>
    </message>
    <message>
        <source>дБ</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>рад</source>
        <translation>rad</translation>
    </message>
</context>
<context>
    <name>twoport::VariantFile</name>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>в файле варианта десятичный разделитель — точка</source>
        <translation>a variant file takes a point as its decimal separator</translation>
    </message>
    <message>
        <source>ожидался текст в UTF-8, найдена неверная последовательность байтов</source>
        <translation>expected UTF-8 text, found an invalid byte sequence</translation>
    </message>
    <message>
        <source>ожидалась строка «ключ = значение», найдено %1</source>
        <translation>expected a line “key = value”, found %1</translation>
    </message>
    <message>
        <source>ключ %1 уже задан в строке %2</source>
        <translation>the key %1 is already given on line %2</translation>
    </message>
    <message>
        <source>ожидалось значение %1 без управляющих символов, найдено %2</source>
        <translation>expected a value of %1 without control characters, found %2</translation>
    </message>
    <message>
        <source>в файле варианта нет ключа %1</source>
        <translation>the variant file has no key %1</translation>
    </message>
    <message>
        <source>файл варианта версии %1, а программа читает версии до %2; нужна более новая программа</source>
        <translation>a variant file of version %1, and this program reads versions up to %2; a newer program is needed</translation>
    </message>
    <message>
        <source>это не файл варианта: ожидалась первая строка «%1», найдено %2</source>
        <translation>not a variant file: expected the first line “%1”, found %2</translation>
    </message>
    <message>
        <source>ожидалось имя студента, найдено пустое значение</source>
        <translation>expected the student&apos;s name, found an empty value</translation>
    </message>
    <message>
        <source>ожидался номер варианта, целое число от 1 до %1, найдено %2</source>
        <translation>expected the variant&apos;s number, a whole number from 1 to %1, found %2</translation>
    </message>
    <message>
        <source>ожидалось зерно, целое число от 0 до %1, найдено %2</source>
        <translation>expected the seed, a whole number from 0 to %1, found %2</translation>
    </message>
    <message>
        <source>ожидалось shown или hidden, найдено %1</source>
        <translation>expected shown or hidden, found %1</translation>
    </message>
    <message>
        <source>ожидалось значение %1 по правилам стенда с точкой, найдено %2</source>
        <translation>expected a value of %1 in the bench&apos;s number rules with a point, found %2</translation>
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
        <source>это папка, а не файл варианта</source>
        <translation>a folder, not a variant file</translation>
    </message>
    <message>
        <source>файл не читается: %1</source>
        <translation>the file cannot be read: %1</translation>
    </message>
    <message>
        <source>строка %1: </source>
        <translation>line %1: </translation>
    </message>
    <message>
        <source>файл больше %1 КиБ, это не файл варианта</source>
        <translation>the file is larger than %1 KiB, not a variant file</translation>
    </message>
    <message>
        <source>это не обычный файл, а файл варианта — обычный</source>
        <translation>not a regular file, and a variant file is one</translation>
    </message>
    <message>
        <source>ожидался ключ student, group, variant, seed, R1, L1, R, C1, values, results или tolerance, найдено %1</source>
        <translation>expected the key student, group, variant, seed, R1, L1, R, C1, values, results or tolerance, found %1</translation>
    </message>
    <message>
        <source>ожидалось shown, check или hidden, найдено %1</source>
        <translation>expected shown, check or hidden, found %1</translation>
    </message>
    <message>
        <source>ожидался допуск вида «1 %, 1°», больше нуля и не больше «%1», найдено %2</source>
        <translation>expected a tolerance such as “1 %, 1°”, above zero and at most “%1”, found %2</translation>
    </message>
</context>
<context>
    <name>twoport::WholeFile</name>
    <message>
        <source>на этом месте папка</source>
        <translation>a folder is in its place</translation>
    </message>
    <message>
        <source>«%1» — файл, а не папка</source>
        <translation>“%1” is a file, not a folder</translation>
    </message>
    <message>
        <source>папки «%1» нет</source>
        <translation>there is no folder “%1”</translation>
    </message>
    <message>
        <source>нет права записи в папку «%1»</source>
        <translation>no permission to write to the folder “%1”</translation>
    </message>
    <message>
        <source>файл «%1» только для чтения</source>
        <translation>the file “%1” is read-only</translation>
    </message>
    <message>
        <source>нет права записи в файл «%1»</source>
        <translation>no permission to write to the file “%1”</translation>
    </message>
    <message>
        <source>папка «%1» на файловой системе только для чтения</source>
        <translation>the folder “%1” is on a read-only file system</translation>
    </message>
    <message>
        <source>запись прервалась: на диске нет места</source>
        <translation>the writing stopped: the disk is full</translation>
    </message>
    <message>
        <source>запись прервалась: файл больше, чем позволяет система</source>
        <translation>the writing stopped: the file is larger than the system allows</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>ошибка записи (%1)</source>
        <extracomment>%1: the system&apos;s own words, which it may give in English only</extracomment>
        <translation>write error (%1)</translation>
    </message>
</context>
</TS>
