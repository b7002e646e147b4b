<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>twoport::ClassServer</name>
    <message>
        <source>state: нет «%1»</source>
        <translation>state: no &quot;%1&quot;</translation>
    </message>
    <message>
        <source>state: «%1» не того вида</source>
        <translation>state: &quot;%1&quot; is not of the expected kind</translation>
    </message>
    <message>
        <source>state: не объект</source>
        <translation>state: not an object</translation>
    </message>
    <message>
        <source>state: поле — не текст</source>
        <translation>state: a field is not a text</translation>
    </message>
    <message>
        <source>state: переключатель — не true и не false</source>
        <translation>state: a switch is not true or false</translation>
    </message>
    <message>
        <source>state: движок — не целое число</source>
        <translation>state: a slider is not a whole number</translation>
    </message>
    <message>
        <source>state: движок вне своего диапазона</source>
        <translation>state: a slider is out of its range</translation>
    </message>
    <message>
        <source>state: «power» — не «on», не «off» и не null</source>
        <translation>state: &quot;power&quot; is neither &quot;on&quot;, &quot;off&quot; nor null</translation>
    </message>
    <message>
        <source>state: «separator» — не «,» и не «.»</source>
        <translation>state: &quot;separator&quot; is neither &quot;,&quot; nor &quot;.&quot;</translation>
    </message>
    <message>
        <source>calculation: объект из «texts», «checks» и «checked»</source>
        <translation>calculation: an object of &quot;texts&quot;, &quot;checks&quot; and &quot;checked&quot;</translation>
    </message>
    <message>
        <source>calculation.%1: не член объекта (он из «texts», «checks» и «checked»; значения отмечает сам сервер)</source>
        <translation>calculation.%1: not a member (&quot;texts&quot;, &quot;checks&quot; and &quot;checked&quot;; the server marks the values itself)</translation>
    </message>
    <message>
        <source>calculation.texts: объект из имён ячеек и их текстов</source>
        <translation>calculation.texts: an object of the cells&apos; names and texts</translation>
    </message>
    <message>
        <source>calculation.texts: больше %1 ячеек</source>
        <translation>calculation.texts: more than %1 cells</translation>
    </message>
    <message>
        <source>calculation.texts: в таблицах записанных строк нет ячейки «%1»</source>
        <translation>calculation.texts: no cell «%1» in the tables of the rows recorded</translation>
    </message>
    <message>
        <source>%1: не текст</source>
        <translation>%1: not a text</translation>
    </message>
    <message>
        <source>%1: длиннее %2 байт</source>
        <translation>%1: longer than %2 bytes</translation>
    </message>
    <message>
        <source>%1: не текст в UTF-8</source>
        <translation>%1: not UTF-8 text</translation>
    </message>
    <message>
        <source>%1: управляющий символ</source>
        <translation>%1: a control character</translation>
    </message>
    <message>
        <source>calculation.checks: целое число от 0</source>
        <translation>calculation.checks: a whole number from 0</translation>
    </message>
    <message>
        <source>calculation.checked: массив имён ячеек</source>
        <translation>calculation.checked: an array of the cells&apos; names</translation>
    </message>
    <message>
        <source>calculation.checked: «%1» — не ячейка с текстом</source>
        <translation>calculation.checked: «%1» is no cell with a text</translation>
    </message>
    <message>
        <source>тело запроса — не объект JSON</source>
        <translation>the body is not a JSON object</translation>
    </message>
    <message>
        <source>база данных класса сейчас недоступна: ничего не сохранено</source>
        <translation>the class&apos;s database cannot be used now; nothing was stored</translation>
    </message>
    <message>
        <source>внутренняя ошибка сервера: ничего не сохранено</source>
        <translation>internal error; nothing was stored</translation>
    </message>
    <message>
        <source>тело запроса должно быть application/json</source>
        <translation>the body must be application/json</translation>
    </message>
    <message>
        <source>вход не выполнен</source>
        <translation>not signed in</translation>
    </message>
    <message>
        <source>этому сеансу это не разрешено</source>
        <translation>not allowed for this session</translation>
    </message>
    <message>
        <source>нет CSRF-токена или он не этого сеанса</source>
        <translation>missing or wrong CSRF token</translation>
    </message>
    <message>
        <source>слишком много неверных кодов с этого адреса: повторите чуть позже</source>
        <translation>too many wrong codes from this address; try again shortly</translation>
    </message>
    <message>
        <source>в классе нет студента с таким кодом</source>
        <translation>no student has this code</translation>
    </message>
    <message>
        <source>id: от 1 до 64 латинских букв, цифр, «-» или «_»</source>
        <translation>id: 1 to 64 letters, digits, &quot;-&quot; or &quot;_&quot;</translation>
    </message>
    <message>
        <source>note: текст не длиннее %1 символов</source>
        <translation>note: a text up to %1 characters</translation>
    </message>
    <message>
        <source>note: не текст в UTF-8</source>
        <translation>note: not UTF-8 text</translation>
    </message>
    <message>
        <source>В протоколе уже %1 строк: больше сервер класса не записывает</source>
        <translation>The protocol already has %1 rows: the class server records no more</translation>
    </message>
    <message>
        <source>в вашем протоколе нет строки %1</source>
        <translation>your protocol has no row %1</translation>
    </message>
    <message>
        <source>таблицы этого класса рассчитывает программа (результаты показываются): расчёт студента не хранится</source>
        <translation>the program computes this class&apos;s tables (results shown): no calculation is kept</translation>
    </message>
    <message>
        <source>calculation: нет в запросе</source>
        <translation>calculation: missing</translation>
    </message>
    <message>
        <source>приём работ в классе закрыт</source>
        <translation>the class is closed for hand-in</translation>
    </message>
    <message>
        <source>слишком много неверных паролей с этого адреса: повторите чуть позже</source>
        <translation>too many wrong passwords from this address; try again shortly</translation>
    </message>
    <message>
        <source>неверный пароль</source>
        <translation>wrong password</translation>
    </message>
    <message>
        <source>в классе нет такого студента</source>
        <translation>no such student</translation>
    </message>
    <message>
        <source>%1: текст не длиннее %2 байт</source>
        <translation>%1: a text up to %2 bytes</translation>
    </message>
    <message>
        <source>student: нужны фамилия и имя</source>
        <translation>student: a name is needed</translation>
    </message>
    <message>
        <source>student: такой студент в группе уже есть</source>
        <translation>student: that name is in the group already</translation>
    </message>
    <message>
        <source>в классе уже столько вариантов, сколько может быть</source>
        <translation>the class has as many variants as it may</translation>
    </message>
    <message>
        <source>closes_at: миллисекунды от начала эпохи или null</source>
        <translation>closes_at: ms since the epoch, or null</translation>
    </message>
</context>
</TS>
