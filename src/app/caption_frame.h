#pragma once
#include <QColor>
#include <QGroupBox>

namespace horodisk {

// A frame with its caption at the top-left, painted in its own text and background
// colours; its children are placed in twips from its top-left corner. An empty
// frame in the drawing area's colours disappears into it.
class CaptionFrame : public QGroupBox {
    Q_OBJECT
  public:
    explicit CaptionFrame(QWidget* parent = nullptr);

    void setColors(const QColor& fore, const QColor& back);
    QColor foreColor() const { return fore_; }
    QColor backColor() const { return back_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor fore_{Qt::black};
    QColor back_{192, 192, 192};
};

}  // namespace horodisk
