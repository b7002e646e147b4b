/*
 * Builds the row of five editable header fields and the notice about rows recorded with other
 * element values. The book holds the header: a finished edit goes to it through Commit, and its
 * headerChanged signal brings the text back through ShowHeader. Fields, their descriptions and the
 * header's values are matched by index alone. The notice is filled by Show and hides itself when a
 * change in the book leaves no marked row.
 */
#include "ui/protocol/protocol-header-form.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>

#include "exercise/protocol-file.h"
#include "ui/protocol/protocol-book.h"
#include "version.h"

namespace {

// The texts are only marked for translation here; Translated looks them up when the form is built.
// A null `widest` makes the constructor use the program's name and version.
struct HeaderField {
  const char* name;
  const char* label;
  const char* description;
  const char* widest;  // the longest usual text, shown whole; the program's from its version
};
// In kProtocolHeaderKeys order.
const HeaderField kHeaderFields[] = {
    {"headerStudent", QT_TRANSLATE_NOOP("ProtocolHeaderForm", "Студент"),
     QT_TRANSLATE_NOOP("ProtocolHeaderForm", "Фамилия и имя студента, выполнившего работу"), "Иванов Иван"},
    {"headerGroup", QT_TRANSLATE_NOOP("ProtocolHeaderForm", "Группа"),
     QT_TRANSLATE_NOOP("ProtocolHeaderForm", "Учебная группа студента"), "ЭТ-21-1"},
    {"headerVariant", QT_TRANSLATE_NOOP("ProtocolHeaderForm", "Вариант"),
     QT_TRANSLATE_NOOP("ProtocolHeaderForm", "Номер варианта, выданного преподавателем"), "9999"},
    {"headerDate", QT_TRANSLATE_NOOP("ProtocolHeaderForm", "Дата работы"),
     QT_TRANSLATE_NOOP("ProtocolHeaderForm", "Дата выполнения работы, ГГГГ-ММ-ДД"), "2026-12-31"},
    {"headerProgram", QT_TRANSLATE_NOOP("ProtocolHeaderForm", "Программа"),
     QT_TRANSLATE_NOOP("ProtocolHeaderForm", "Программа и её версия, в которой записан протокол"), nullptr},
};

// The context must match the one in the QT_TRANSLATE_NOOP marks above, or the source text is shown
// untranslated.
QString Translated(const char* text) { return QCoreApplication::translate("ProtocolHeaderForm", text); }

// As wide as `text` needs, frame and margins included: the stretch of the
// row never cuts a date or the program's name.
int WidthFor(const QLineEdit& field, const QString& text) {
  QStyleOptionFrame option;
  option.initFrom(&field);
  // initFrom leaves lineWidth at 0, and a style may then leave the frame out of the size.
  option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
  constexpr int kTextMargin = 2;  // QLineEdit's own, on each side
  // A text 70 pixels wide asks for 70 + 2 * 2 + 2 = 76 pixels, before the style adds its frame.
  const QSize content(field.fontMetrics().horizontalAdvance(text) + 2 * kTextMargin + 2, field.fontMetrics().height());
  return field.style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, &field).width();
}

}  // namespace

ProtocolHeaderForm::ProtocolHeaderForm(ProtocolBook& book, QWidget* parent) : QWidget(parent), book_(book) {
  setObjectName(QStringLiteral("protocolHeader"));
  setAccessibleName(tr("Заголовок протокола"));
  // One row: the tables keep the height.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(kHeaderFields[i].name));
    field->setMaxLength(int(twoport::kMaxHeaderCharacters));
    field->setAccessibleName(Translated(kHeaderFields[i].label));
    field->setAccessibleDescription(Translated(kHeaderFields[i].description));
    const QString widest = kHeaderFields[i].widest != nullptr
                               ? QString::fromUtf8(kHeaderFields[i].widest)
                               : QStringLiteral("twoport-bench ") + QLatin1String(twoport::kVersion);
    field->setMinimumWidth(WidthFor(*field, widest));
    auto* label = new QLabel(Translated(kHeaderFields[i].label) + QLatin1Char(':'), this);
    label->setBuddy(field);
    form->addRow(label, field);
    // Stretches 3, 1, 1, 1, 1: the student's name gets about 3/7 of the row, minimum widths
    // permitting.
    row->addLayout(form, i == 0 ? 3 : 1);
    connect(field, &QLineEdit::editingFinished, this, &ProtocolHeaderForm::Commit);
    fields_[i] = field;
  }
  for (std::size_t i = 1; i < fields_.size(); ++i) setTabOrder(fields_[i - 1], fields_[i]);
  connect(&book_, &ProtocolBook::headerChanged, this, &ProtocolHeaderForm::ShowHeader);
  // headerChanged tells of later changes only, so the present header is shown by hand.
  ShowHeader();
}

void ProtocolHeaderForm::ShowHeader() {
  const auto values = book_.header().Values();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const QString text = QString::fromStdString(*values[i]);
    // setText moves the cursor and clears the field's own undo history, so a field already showing
    // the value is left alone. It does not emit editingFinished, so showing a header does not lead
    // back to Commit.
    if (fields_[i]->text() != text) fields_[i]->setText(text);
  }
}

// Any one finished field sends all five, trimmed at both ends, as a whole new header.
void ProtocolHeaderForm::Commit() {
  twoport::ProtocolHeader header;
  // Must follow the order of kHeaderFields: swapping two entries would store, say, the group as
  // the variant.
  std::string* const values[] = {&header.student, &header.group, &header.variant, &header.date, &header.program};
  for (std::size_t i = 0; i < fields_.size(); ++i) *values[i] = fields_[i]->text().trimmed().toStdString();
  book_.SetHeader(std::move(header));
}

ElementsNotice::ElementsNotice(ProtocolBook& book, QWidget* parent) : QLabel(parent), book_(book) {
  setObjectName(QStringLiteral("elementsNotice"));
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  setFrameStyle(QFrame::StyledPanel);
  setStyleSheet(QStringLiteral("QLabel { background: #fde2dc; color: black; padding: 4px; }"));
  hide();
  // Visibility is tested first, so a hidden notice does not scan the rows at every change.
  connect(&book_, &ProtocolBook::changed, this, [this] {
    if (isVisible() && MarkedRows(book_).empty()) hide();
  });
}

std::vector<std::size_t> ElementsNotice::MarkedRows(const ProtocolBook& book) {
  std::vector<std::size_t> rows;
  const auto& uses = book.derivation().rows;
  for (std::size_t row = 0; row < uses.size(); ++row) {
    if (!uses[row].mark.empty()) rows.push_back(row);
  }
  return rows;
}

void ElementsNotice::Show(const std::vector<std::size_t>& rows) {
  QStringList numbers;
  // Rows count from 0 inside and from 1 on screen: {0, 2} reads "1, 3".
  for (std::size_t row : rows) numbers << QString::number(row + 1);
  setText(tr("Параметры элементов изменились: строки %1 записаны при других значениях R1, L1, R, C1 и не "
             "используются в расчёте таблиц. Новая строка записана; Ctrl+Z отменит её запись.")
              .arg(numbers.join(QStringLiteral(", "))));
  setAccessibleName(text());
  show();
}
