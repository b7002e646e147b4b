<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>phasor_diagram::TableModel</name>
    <message>
        <source>Вектор</source>
        <translation>Phasor</translation>
    </message>
    <message>
        <source>Модуль</source>
        <translation>Magnitude</translation>
    </message>
    <message>
        <source>Угол, °</source>
        <translation>Angle, °</translation>
    </message>
</context>
<context>
    <name>phasor_diagram::Window</name>
    <message>
        <source>напряжение источника, вольтметр V1</source>
        <translation>source voltage, voltmeter V1</translation>
    </message>
    <message>
        <source>ток линии, амперметр A1 (с током C0)</source>
        <translation>line current, ammeter A1 (with the current of C0)</translation>
    </message>
    <message>
        <source>входной ток четырехполюсника</source>
        <translation>input current of the two-port</translation>
    </message>
    <message>
        <source>ток конденсатора C0</source>
        <translation>current of the capacitor C0</translation>
    </message>
    <message>
        <source>напряжение на R1</source>
        <translation>voltage across R1</translation>
    </message>
    <message>
        <source>напряжение на L1</source>
        <translation>voltage across L1</translation>
    </message>
    <message>
        <source>напряжение на R2</source>
        <translation>voltage across R2</translation>
    </message>
    <message>
        <source>ток через R2</source>
        <translation>current through R2</translation>
    </message>
    <message>
        <source>напряжение на C1</source>
        <translation>voltage across C1</translation>
    </message>
    <message>
        <source>напряжение на выходе, вольтметр V2</source>
        <translation>output voltage, voltmeter V2</translation>
    </message>
    <message>
        <source>ток нагрузки, амперметр A2</source>
        <translation>load current, ammeter A2</translation>
    </message>
    <message>
        <source>В</source>
        <extracomment>the unit of voltage, after a number</extracomment>
        <translation>V</translation>
    </message>
    <message>
        <source>А</source>
        <extracomment>the unit of current, after a number</extracomment>
        <translation>A</translation>
    </message>
    <message>
        <source>Векторная диаграмма</source>
        <translation>Phasor diagram</translation>
    </message>
    <message>
        <source>Диаграмма появится после пересчёта: включите источник кнопкой ON на стенде</source>
        <translation>The diagram appears after a recalculation: switch the source on with the ON button on the bench</translation>
    </message>
    <message>
        <source>Последний пересчёт завершился ошибкой, диаграммы ещё нет: исправьте параметры на стенде</source>
        <translation>The last recalculation failed and there is no diagram yet: correct the parameters on the bench</translation>
    </message>
    <message>
        <source>Диаграмма не текущая: последний пересчёт завершился ошибкой</source>
        <translation>The diagram is not current: the last recalculation failed</translation>
    </message>
    <message>
        <source>Источник выключен</source>
        <translation>The source is off</translation>
    </message>
    <message>
        <source>Напряжение ЛАТР равно нулю: все напряжения и токи равны нулю</source>
        <translation>The autotransformer voltage is zero: all voltages and currents are zero</translation>
    </message>
    <message>
        <source>Прямое включение</source>
        <translation>Direct connection</translation>
    </message>
    <message>
        <source>Обратное включение, питание со стороны C1</source>
        <translation>Reverse connection, fed from the C1 side</translation>
    </message>
    <message>
        <source>векторы из начала координат</source>
        <translation>phasors from the origin</translation>
    </message>
    <message>
        <source>топографическая диаграмма напряжений</source>
        <translation>topographic diagram of the voltages</translation>
    </message>
    <message>
        <source>Все напряжения и токи равны нулю.</source>
        <translation>All voltages and currents are zero.</translation>
    </message>
    <message>
        <source>ток I1 отстаёт от напряжения U1</source>
        <translation>the current I1 lags the voltage U1</translation>
    </message>
    <message>
        <source>ток I1 опережает напряжение U1</source>
        <translation>the current I1 leads the voltage U1</translation>
    </message>
    <message>
        <source>ток I1 в фазе с напряжением U1</source>
        <translation>the current I1 is in phase with the voltage U1</translation>
    </message>
    <message>
        <source>, угол %1°</source>
        <translation>, angle %1°</translation>
    </message>
    <message>
        <source>напряжения: 1 дел. = %1 %2</source>
        <translation>voltages: 1 div. = %1 %2</translation>
    </message>
    <message>
        <source>токи: 1 дел. = %1 %2</source>
        <translation>currents: 1 div. = %1 %2</translation>
    </message>
    <message>
        <source>равны нулю: %1</source>
        <translation>equal to zero: %1</translation>
    </message>
    <message>
        <source>Напряжения</source>
        <translation>Voltages</translation>
    </message>
    <message>
        <source>&amp;из начала координат</source>
        <translation>from the &amp;origin</translation>
    </message>
    <message>
        <source>&amp;топографическая диаграмма</source>
        <translation>&amp;topographic diagram</translation>
    </message>
    <message>
        <source>Векторы: модуль, угол, Re, Im</source>
        <translation>Phasors: magnitude, angle, Re, Im</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Сохранить как &amp;SVG…</source>
        <translation>Save as &amp;SVG…</translation>
    </message>
    <message>
        <source>Сохранить как &amp;PNG…</source>
        <translation>Save as &amp;PNG…</translation>
    </message>
    <message>
        <source>&amp;Копировать изображение</source>
        <translation>Copy &amp;image</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Не удалось сохранить «%1»: %2</source>
        <translation>Could not save “%1”: %2</translation>
    </message>
    <message>
        <source>изображение не закодировано в PNG</source>
        <translation>the image could not be encoded as PNG</translation>
    </message>
    <message>
        <source>Сохранить диаграмму как SVG</source>
        <translation>Save the diagram as SVG</translation>
    </message>
    <message>
        <source>Сохранить диаграмму как PNG</source>
        <translation>Save the diagram as PNG</translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation>SVG image (*.svg)</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>векторная-диаграмма.svg</source>
        <extracomment>the file name offered, in the language of the window</extracomment>
        <translation>phasor-diagram.svg</translation>
    </message>
    <message>
        <source>векторная-диаграмма.png</source>
        <translation>phasor-diagram.png</translation>
    </message>
    <message>
        <source>Векторная диаграмма…</source>
        <translation>Phasor diagram…</translation>
    </message>
</context>
</TS>
