<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>BenchCommandLine</name>
    <message>
        <source>Использование: twoport-bench [OPTION]... [FILE]
Открывает виртуальный лабораторный стенд работы «Исследование
четырехполюсника»: пассивный Т-образный четырехполюсник на 314 рад/с с его
приборами, протокол измерений и векторную диаграмму.

  --variant FILE     открыть вариант студента FILE (NAME.twoport-variant, как
                     их пишет twoport-readings --names LIST --assign DIR):
                     студент, группа, вариант и четыре значения элементов.
                     Вариант, скрывающий значения от студента, не секрет: его
                     файл хранит их открытым текстом, и прочесть их может
                     любой
  FILE               то же, что --variant FILE (так рабочий стол открывает
                     файл варианта); FILE, начинающийся с &apos;-&apos;, пишется после --
  --help             показать эту справку и выйти
  --version          показать версию и выйти

Программа говорит по-английски, если английский стоит первым среди языков
интерфейса пользователя, и по-русски в остальных случаях; десятичный
разделитель следует LC_NUMERIC.

Код возврата: 0, когда окно стенда закрыто; 1, если файл варианта нельзя
прочитать или это не файл варианта (в стандартном потоке ошибок названы файл
и строка); 2 — командная строка, которую программа не может понять.
</source>
        <translation>Usage: twoport-bench [OPTION]... [FILE]
Opens the virtual laboratory bench of the exercise “Two-Port Network Study”:
a passive T-shaped two-port at 314 rad/s with its meters, the protocol of
measurements and the phasor diagram.

  --variant FILE     open the student&apos;s variant FILE (NAME.twoport-variant, as
                     twoport-readings --names LIST --assign DIR writes them):
                     the student, the group, the variant and the four element
                     values. A variant that hides its values from the student
                     is no secret: its file holds them as plain text for
                     anyone to read
  FILE               the same as --variant FILE (how the desktop opens a
                     variant file); -- before a FILE that begins with &apos;-&apos;
  --help             show this help and exit
  --version          show the version and exit

The program speaks English where English comes first among the user&apos;s UI
languages and Russian otherwise; the decimal separator follows LC_NUMERIC.

Exit status: 0 when the bench window is closed; 1 when the variant file
cannot be read or is not one (standard error names the file and the line);
2 for a command line it cannot understand.
</translation>
    </message>
    <message>
        <source>%1 (см. --help)</source>
        <translation>%1 (see --help)</translation>
    </message>
    <message>
        <source>за раз открывается один файл варианта, а не «%1» и «%2»</source>
        <translation>one variant file at a time, not &apos;%1&apos; and &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--variant требует имени файла</source>
        <translation>--variant needs a file</translation>
    </message>
    <message>
        <source>неизвестный параметр «%1»</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--variant требует имени файла, а не «»</source>
        <translation>--variant needs a file, not &apos;&apos;</translation>
    </message>
    <message>
        <source>%1: файл изменился, пока его читали</source>
        <translation>%1: changed while it was read</translation>
    </message>
</context>
<context>
    <name>ClassCommands</name>
    <message>
        <source>Войти в класс…</source>
        <translation>Sign in to a class…</translation>
    </message>
    <message>
        <source>Выйти из класса</source>
        <translation>Sign out of the class</translation>
    </message>
    <message>
        <source>Сдать работу</source>
        <translation>Hand in</translation>
    </message>
    <message>
        <source>Вход в класс</source>
        <translation>Sign in to a class</translation>
    </message>
    <message>
        <source>В протоколе есть строки, не сохранённые в файл. В классе протокол ведёт сервер: окно начнёт новый протокол, и этих строк в нём не будет. Войти?</source>
        <translation>The protocol holds rows not saved to a file. In a class the server keeps the protocol: the window starts a new one, without these rows. Sign in?</translation>
    </message>
    <message>
        <source>Работа сдана и принята.</source>
        <translation>Handed in and accepted.</translation>
    </message>
    <message>
        <source>Работа сдана, но не принята.</source>
        <translation>Handed in, but not accepted.</translation>
    </message>
    <message>
        <source>Работа сдана: расчёт проверит преподаватель.</source>
        <translation>Handed in: the teacher will mark the calculation.</translation>
    </message>
</context>
<context>
    <name>ClassSession</name>
    <message>
        <source>Сервер класса «%1» недоступен: %2</source>
        <translation>The class server &apos;%1&apos; cannot be reached: %2</translation>
    </message>
    <message>
        <source>ответ %1</source>
        <translation>answer %1</translation>
    </message>
    <message>
        <source>ответ %1, «%2»</source>
        <translation>answer %1, &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Адрес сервера класса не понят: нужен адрес вида http://127.0.0.1:8080 или https://…</source>
        <translation>The class server&apos;s address is not understood: it takes the form http://127.0.0.1:8080 or https://…</translation>
    </message>
    <message>
        <source>Введите личный код с листка преподавателя</source>
        <translation>Type the personal code from the teacher&apos;s sheet</translation>
    </message>
    <message>
        <source>Неверный код: в классе нет ученика с таким кодом. Проверьте код на листке</source>
        <translation>Wrong code: no student of the class has this code. Check the code on the sheet</translation>
    </message>
    <message>
        <source>Слишком много неверных кодов с этого компьютера: сервер просит подождать %1 с и ввести код снова</source>
        <translation>Too many wrong codes from this computer: the server asks to wait %1 s and type the code again</translation>
    </message>
    <message>
        <source>Сервер класса не впустил: %1</source>
        <translation>The class server did not let you in: %1</translation>
    </message>
    <message>
        <source>Сервер класса не назвал ученика: %1</source>
        <translation>The class server did not name the student: %1</translation>
    </message>
    <message>
        <source>Сервер класса не дал значений элементов варианта</source>
        <translation>The class server gave no element values of the variant</translation>
    </message>
    <message>
        <source>Вход в класс выполнен: %1, вариант %2</source>
        <translation>Signed in to the class: %1, variant %2</translation>
    </message>
    <message>
        <source>Сервер класса не пересчитал показания: %1</source>
        <translation>The class server did not recalculate the readings: %1</translation>
    </message>
    <message>
        <source>Строка не записана: %1</source>
        <translation>Row not recorded: %1</translation>
    </message>
    <message>
        <source>Сеанс в классе закончился, строка не записана: войдите в класс снова</source>
        <translation>The class session has ended and the row is not recorded: sign in to the class again</translation>
    </message>
    <message>
        <source>Сервер класса не записал строку: %1</source>
        <translation>The class server did not record the row: %1</translation>
    </message>
    <message>
        <source>Строка %1 записана на сервере, но не получена с него: %2</source>
        <translation>Row %1 is recorded on the server but was not received from it: %2</translation>
    </message>
    <message>
        <source>Строка %1 записана на сервере, но его протокол не прочитан: %2</source>
        <translation>Row %1 is recorded on the server but its protocol could not be read: %2</translation>
    </message>
    <message>
        <source>Строка %1 записана на сервере, но в его протоколе её нет</source>
        <translation>Row %1 is recorded on the server but its protocol does not hold it</translation>
    </message>
    <message>
        <source>Строки, записанные сервером раньше, не получены: %1</source>
        <translation>The rows the server recorded before were not received: %1</translation>
    </message>
    <message>
        <source>Протокол сервера класса не прочитан: %1</source>
        <translation>The class server&apos;s protocol could not be read: %1</translation>
    </message>
    <message>
        <source>Расчёт не сохранён на сервере класса: %1</source>
        <translation>The calculation is not saved on the class server: %1</translation>
    </message>
    <message>
        <source>Работа не сдана: %1</source>
        <translation>Not handed in: %1</translation>
    </message>
    <message>
        <source>Вход в класс недоступен: модуль сети не открылся (%1)</source>
        <translation>Signing in to a class is not available: the network module did not open (%1)</translation>
    </message>
    <message>
        <source>Расчёт, сохранённый на сервере класса, не получен: %1</source>
        <translation>The calculation saved on the class server was not received: %1</translation>
    </message>
    <message>
        <source>Сеанс в классе закончился, примечание строки %1 не записано на сервере: войдите в класс снова</source>
        <translation>The class session has ended and the note of row %1 is not saved on the server: sign in to the class again</translation>
    </message>
    <message>
        <source>Примечание строки %1 не записано на сервере класса: %2</source>
        <translation>The note of row %1 is not saved on the class server: %2</translation>
    </message>
    <message>
        <source>Сервер класса хранит все записанные строки и по ним проверяет работу: удалённые здесь строки там остаются</source>
        <translation>The class server keeps every row it recorded and checks the work by them: rows deleted here stay there</translation>
    </message>
</context>
<context>
    <name>ClassSignInDialog</name>
    <message>
        <source>Вход в класс</source>
        <translation>Sign in to a class</translation>
    </message>
    <message>
        <source>Адрес сервера класса и личный код — на листке, который выдал преподаватель.</source>
        <translation>The class server&apos;s address and your personal code are on the sheet the teacher handed out.</translation>
    </message>
    <message>
        <source>Адрес сервера</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>&amp;Адрес сервера:</source>
        <translation>Server &amp;address:</translation>
    </message>
    <message>
        <source>Личный код</source>
        <translation>Personal code</translation>
    </message>
    <message>
        <source>&amp;Личный код:</source>
        <translation>Personal &amp;code:</translation>
    </message>
    <message>
        <source>Войти</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ErrorHint</name>
    <message>
        <source>Поле %1: введите число, например %2.</source>
        <translation>Field %1: enter a number, for example %2.</translation>
    </message>
    <message>
        <source>Ёмкость C1 равна нулю: задайте C1 больше нуля.</source>
        <translation>The capacitance C1 is zero: set C1 above zero.</translation>
    </message>
    <message>
        <source>Так бывает при нулевом входном сопротивлении: R1, L1 и R равны нулю.</source>
        <translation>This happens when the input impedance is zero: R1, L1 and R2 are zero.</translation>
    </message>
    <message>
        <source>Ёмкость C1 слишком мала: задайте C1 больше.</source>
        <translation>The capacitance C1 is too small: set C1 larger.</translation>
    </message>
    <message>
        <source>Так бывает, когда R1, L1 или R слишком велики или ёмкость C1 слишком мала.</source>
        <translation>This happens when R1, L1 or R2 is too large or the capacitance C1 too small.</translation>
    </message>
    <message>
        <source>Значение C1 недопустимо: задайте C1 больше нуля.</source>
        <translation>This value of C1 is not allowed: set C1 above zero.</translation>
    </message>
    <message>
        <source>Так бывает при нулевом или почти нулевом входном сопротивлении (R1 = 0, L1 = 0, R близко к нулю) или при слишком больших значениях R1, L1, R.</source>
        <translation>This happens when the input impedance is zero or nearly zero (R1 = 0, L1 = 0, R2 close to zero) or when R1, L1, R2 are too large.</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R2</translation>
    </message>
    <message>
        <source>Поле %1: не больше %2 знаков, например %3.</source>
        <translation>Field %1: at most %2 characters, for example %3.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Об авторах</source>
        <translation>About the authors</translation>
    </message>
    <message>
        <source>Программа «%1»</source>
        <translation>The program “%1”</translation>
    </message>
    <message>
        <source>Лабораторная работа по теоретическим основам электротехники</source>
        <translation>A laboratory exercise in electric circuit theory</translation>
    </message>
    <message>
        <source>Версия программы: %1 alpha</source>
        <translation>Program version: %1 alpha</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>ЛАТР</source>
        <translation>Autotr.</translation>
    </message>
    <message>
        <source>Rн</source>
        <translation>RL</translation>
    </message>
    <message>
        <source>параметры четырехполюсника</source>
        <translation>two-port parameters</translation>
    </message>
    <message>
        <source>R1, Ом</source>
        <translation>R1, Ω</translation>
    </message>
    <message>
        <source>Сопротивление резистора R1 четырехполюсника, Ом</source>
        <translation>Resistance of the two-port’s resistor R1, Ω</translation>
    </message>
    <message>
        <source>L1, Гн</source>
        <translation>L1, H</translation>
    </message>
    <message>
        <source>Индуктивность катушки L1 четырехполюсника, Гн</source>
        <translation>Inductance of the two-port’s coil L1, H</translation>
    </message>
    <message>
        <source>R2, Ом</source>
        <translation>R2, Ω</translation>
    </message>
    <message>
        <source>Сопротивление резистора R2 четырехполюсника, Ом</source>
        <translation>Resistance of the two-port’s resistor R2, Ω</translation>
    </message>
    <message>
        <source>C1, мкФ</source>
        <translation>C1, µF</translation>
    </message>
    <message>
        <source>Ёмкость конденсатора C1 четырехполюсника, мкФ</source>
        <translation>Capacitance of the two-port’s capacitor C1, µF</translation>
    </message>
    <message>
        <source>Короткое замыкание Rн</source>
        <translation>Short circuit of RL</translation>
    </message>
    <message>
        <source>Ключ, замыкающий реостат Rн накоротко; отмечен — ключ замкнут</source>
        <translation>Switch that short-circuits the load rheostat RL; checked: the switch is closed</translation>
    </message>
    <message>
        <source>Нагрузка</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Ключ в обратном проводе цепи нагрузки; отмечен — цепь нагрузки замкнута</source>
        <translation>Switch in the return wire of the load circuit; checked: the load circuit is closed</translation>
    </message>
    <message>
        <source>Ключ C0</source>
        <translation>Switch C0</translation>
    </message>
    <message>
        <source>Ключ конденсатора C0; отмечен — C0 подключён к входным зажимам 1–1&apos;</source>
        <translation>Switch of the capacitor C0; checked: C0 is connected across the input terminals 1–1&apos;</translation>
    </message>
    <message>
        <source>Обратное включение</source>
        <translation>Reverse connection</translation>
    </message>
    <message>
        <source>Отмечен — четырехполюсник включён в обратном направлении</source>
        <translation>Checked: the two-port is connected in reverse</translation>
    </message>
    <message>
        <source>обратное включение</source>
        <translation>reverse connection</translation>
    </message>
    <message>
        <source>Напряжение ЛАТР</source>
        <translation>Autotransformer voltage</translation>
    </message>
    <message>
        <source>Выходное напряжение автотрансформатора, В, от 0 вверху до 180 внизу</source>
        <translation>Output voltage of the autotransformer, V, from 0 at the top to 180 at the bottom</translation>
    </message>
    <message>
        <source>Сопротивление нагрузки Rн</source>
        <translation>Load resistance RL</translation>
    </message>
    <message>
        <source>Сопротивление реостата нагрузки Rн, Ом, от 0 вверху до 180 внизу</source>
        <translation>Resistance of the load rheostat RL, Ω, from 0 at the top to 180 at the bottom</translation>
    </message>
    <message>
        <source>Rнагр</source>
        <translation>RL</translation>
    </message>
    <message>
        <source>U1, В</source>
        <translation>U1, V</translation>
    </message>
    <message>
        <source>Показание вольтметра V1, напряжение на входе</source>
        <translation>Reading of the voltmeter V1, the input voltage</translation>
    </message>
    <message>
        <source>I1, А</source>
        <translation>I1, A</translation>
    </message>
    <message>
        <source>Показание амперметра A1, ток на входе</source>
        <translation>Reading of the ammeter A1, the input current</translation>
    </message>
    <message>
        <source>U2, В</source>
        <translation>U2, V</translation>
    </message>
    <message>
        <source>Показание вольтметра V2, напряжение на выходе</source>
        <translation>Reading of the voltmeter V2, the output voltage</translation>
    </message>
    <message>
        <source>I2, А</source>
        <translation>I2, A</translation>
    </message>
    <message>
        <source>Показание амперметра A2, ток нагрузки</source>
        <translation>Reading of the ammeter A2, the load current</translation>
    </message>
    <message>
        <source>P, Вт</source>
        <translation>P, W</translation>
    </message>
    <message>
        <source>Показание ваттметра W, активная мощность</source>
        <translation>Reading of the wattmeter W, the active power</translation>
    </message>
    <message>
        <source>%1 Показание не текущее: последний пересчёт завершился ошибкой.</source>
        <translation>%1. Not current: the last recalculation failed.</translation>
    </message>
    <message>
        <source>Источник включён</source>
        <translation>Source on</translation>
    </message>
    <message>
        <source>Зелёная лампа: горит, пока источник включён</source>
        <translation>Green lamp: lit while the source is on</translation>
    </message>
    <message>
        <source>Источник выключен</source>
        <translation>Source off</translation>
    </message>
    <message>
        <source>Красная лампа: горит после выключения источника</source>
        <translation>Red lamp: lit after the source has been switched off</translation>
    </message>
    <message>
        <source>Включить источник</source>
        <translation>Switch the source on</translation>
    </message>
    <message>
        <source>Включает источник и пересчитывает показания</source>
        <translation>Switches the source on and recalculates the readings</translation>
    </message>
    <message>
        <source>Выключить источник</source>
        <translation>Switch the source off</translation>
    </message>
    <message>
        <source>Выключает источник и пересчитывает показания</source>
        <translation>Switches the source off and recalculates the readings</translation>
    </message>
    <message>
        <source>Схема стенда</source>
        <translation>Bench schematic</translation>
    </message>
    <message>
        <source>ЛАТР, амперметр A1, вольтметр V1, ваттметр W, конденсатор C0 с ключом, четырехполюсник R1, L1, R2, C1, амперметр A2, вольтметр V2 и реостат Rн</source>
        <translation>Autotransformer, ammeter A1, voltmeter V1, wattmeter W, capacitor C0 with its switch, two-port R1, L1, R2, C1, ammeter A2, voltmeter V2 and load rheostat RL</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Работа</source>
        <translation>Lab</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Об авторах</source>
        <translation>About the authors</translation>
    </message>
    <message>
        <source>Показания не текущие: последний пересчёт завершился ошибкой.</source>
        <translation>The readings are not current: the last recalculation failed.</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R2</translation>
    </message>
    <message>
        <source>%1. Значение скрыто: преподаватель выдал вариант со скрытыми параметрами элементов, четырехполюсник определяется по измерениям на его зажимах</source>
        <translation>%1. The value is hidden: the teacher handed out a variant with hidden element values; identify the two-port from measurements at its terminals</translation>
    </message>
    <message>
        <source>скрыто</source>
        <translation>hidden</translation>
    </message>
    <message>
        <source>%1 В</source>
        <translation>%1 V</translation>
    </message>
    <message>
        <source>%1 Ом</source>
        <translation>%1 Ω</translation>
    </message>
    <message>
        <source>Источник включён. %1</source>
        <translation>Source on. %1</translation>
    </message>
    <message>
        <source>Источник выключен. %1</source>
        <translation>Source off. %1</translation>
    </message>
    <message>
        <source>Задать напряжение ЛАТР…</source>
        <translation>Set autotransformer voltage…</translation>
    </message>
    <message>
        <source>Задать сопротивление Rн…</source>
        <translation>Set load resistance RL…</translation>
    </message>
    <message>
        <source>Напряжение ЛАТР, В, от 0 до 180:</source>
        <translation>Autotransformer voltage, V, from 0 to 180:</translation>
    </message>
    <message>
        <source>Сопротивление Rн, Ом, от 0 до 180:</source>
        <translation>Load resistance RL, Ω, from 0 to 180:</translation>
    </message>
</context>
<context>
    <name>VariantCommands</name>
    <message>
        <source>Открыть вариант…</source>
        <translation>Open variant…</translation>
    </message>
    <message>
        <source>Открыть вариант</source>
        <translation>Open variant</translation>
    </message>
    <message>
        <source>Вариант (*%1);;Все файлы (*)</source>
        <translation>Variant (*%1);;All files (*)</translation>
    </message>
    <message>
        <source>В протоколе есть строки, записанные при других параметрах элементов: %1.</source>
        <translation>The protocol holds rows recorded with other element values: %1.</translation>
    </message>
    <message>
        <source>Начать для варианта новый протокол или оставить эти строки?</source>
        <translation>Start a new protocol for the variant, or keep these rows?</translation>
    </message>
    <message>
        <source>Строки не сохранены в файл: в новом протоколе их не будет.</source>
        <translation>The rows are not saved to a file: a new protocol will not have them.</translation>
    </message>
    <message>
        <source>Новый протокол</source>
        <translation>New protocol</translation>
    </message>
    <message>
        <source>Оставить строки</source>
        <translation>Keep rows</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1, вариант %2</source>
        <translation>%1, variant %2</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Настройки не записываются в «%1»: поля и вариант не вернутся при следующем запуске. Проверьте, что папка доступна для записи и на диске есть место.</source>
        <translation>The settings cannot be written to “%1”: the fields and the variant will not come back at the next start. Check that the folder can be written and that the disk has room.</translation>
    </message>
</context>
</TS>
