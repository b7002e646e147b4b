// The load characteristic drawn: three plots — U2 against I2, I1 against I2,
// η against Rн — with the measured points of each connection as marks, the
// curve predicted from the tests' coefficients as a solid line and the one
// from the element values as a dashed line, a legend and the axes with their
// units; tick numbers in the separator given (exercise/load-characteristic.h
// computes what is drawn). One paint function for the tab of the protocol
// window, its SVG and PNG and the PDF report: vector wherever the device is.
//
//   PaintLoadChart(painter, {0, 0, 900, 600}, LoadCharacteristics(rows, d), ',')
//     -> the plots; ticks "0,2", "0,4" … on the I2 axes
//   no rows under load -> kNoLoadCharacteristic in the middle, no plots
#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QWidget>

#include "exercise/load-characteristic.h"

class QPainter;

inline constexpr char kNoLoadCharacteristic[] = QT_TRANSLATE_NOOP(
    "LoadChart",
    "Нагрузочной характеристики ещё нет: запишите опыт под нагрузкой (нагрузка включена, короткое замыкание "
    "выключено, без C0) при пяти или более положениях реостата Rн");

using LoadCharacteristicPair = std::array<twoport::LoadCharacteristic, 2>;

// Paints into `area`, on white, in the painter's font.
void PaintLoadChart(QPainter& painter, const QRectF& area, const LoadCharacteristicPair& characteristics,
                    char separator);

// The chart as text for a screen reader: each connection's measured points.
QString LoadChartDescription(const LoadCharacteristicPair& characteristics, char separator);

// The tab's widget.
class LoadChart : public QWidget {
  Q_OBJECT

 public:
  explicit LoadChart(QWidget* parent = nullptr);
  void Show(LoadCharacteristicPair characteristics, char separator);
  const LoadCharacteristicPair& characteristics() const { return characteristics_; }
  QSize sizeHint() const override;

  // Each writes the chart at the widget's size (ui/common/whole-file.h) and
  // gives the reason when it could not; a file there before stays whole.
  //   "/etc/passwd/c.svg" -> "Характеристика не сохранена в «/etc/passwd/c.svg»: «/etc/passwd» — файл, а не папка"
  std::optional<QString> SaveSvg(const QString& path) const;
  std::optional<QString> SavePng(const QString& path) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LoadCharacteristicPair characteristics_;
  char separator_ = '.';
};
