// Each picture is drawn at 32 x 32 units with antialiasing and then cut to a
// hard outline (a pixel is opaque where the shape covers half of it), so that
// the icon keeps the crisp edge of a classic icon over any background.

#include "platform/win32/icon/system_icon_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace qv::win32 {
namespace {

const QColor kOutline(64, 64, 64);
const QColor kLetterBlue(0, 0, 224);

// A white speech bubble with its tail at the bottom left.
void Bubble(QPainter& p) {
  QPainterPath bubble;
  bubble.addEllipse(QRectF(1.5, 1.5, 28, 22));
  QPainterPath tail;
  tail.moveTo(8, 19);
  tail.lineTo(4.5, 29.5);
  tail.lineTo(16, 22);
  tail.closeSubpath();
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(Qt::white);
  p.drawPath(bubble.united(tail));
}

void Error(QPainter& p) {
  QRadialGradient red(QPointF(11, 10), 20);
  red.setColorAt(0, QColor(255, 110, 100));
  red.setColorAt(1, QColor(200, 0, 0));
  p.setPen(QPen(QColor(120, 0, 0), 1.2));
  p.setBrush(red);
  p.drawEllipse(QRectF(1.5, 1.5, 28, 28));
  p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(10, 10), QPointF(21, 21));
  p.drawLine(QPointF(21, 10), QPointF(10, 21));
}

void Warning(QPainter& p) {
  QPainterPath triangle;
  triangle.moveTo(15.5, 1.5);
  triangle.lineTo(30, 28.5);
  triangle.lineTo(1, 28.5);
  triangle.closeSubpath();
  p.setPen(QPen(kOutline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(255, 230, 0));
  p.drawPath(triangle);
  // The "!": a bar narrowing downwards and its dot.
  QPainterPath bar;
  bar.moveTo(13.5, 9);
  bar.lineTo(17.5, 9);
  bar.lineTo(16.5, 20);
  bar.lineTo(14.5, 20);
  bar.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPath(bar);
  p.drawRect(QRectF(14, 22, 3, 3));
}

void Question(QPainter& p) {
  Bubble(p);
  // The "?": a hook from the left round the top, down to the middle, and its dot.
  QPainterPath hook;
  hook.moveTo(11.5, 9);
  hook.arcTo(QRectF(11.5, 4, 8, 8), 180, -270);
  hook.quadTo(15.5, 12.5, 15.5, 15.5);
  p.setPen(QPen(kLetterBlue, 2.8, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(hook);
  p.setPen(Qt::NoPen);
  p.setBrush(kLetterBlue);
  p.drawRect(QRectF(14, 17.5, 3, 3));
}

void Information(QPainter& p) {
  Bubble(p);
  p.setPen(Qt::NoPen);
  p.setBrush(kLetterBlue);
  p.drawEllipse(QRectF(13.5, 3.5, 4, 4));
  p.drawRect(QRectF(12.5, 9.5, 5, 2));   // the top serif
  p.drawRect(QRectF(14.5, 9.5, 3, 10));  // the stem
  p.drawRect(QRectF(12.5, 18, 7, 2));    // the foot
}

// A window: a white client area under a caption in the classic active
// caption's blues, with a dark frame.
void Application(QPainter& p) {
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(1.5, 3.5, 29, 25));
  QLinearGradient caption(QPointF(2, 0), QPointF(30, 0));
  caption.setColorAt(0, QColor(0, 0, 128));
  caption.setColorAt(1, QColor(16, 132, 208));
  p.setPen(Qt::NoPen);
  p.setBrush(caption);
  p.drawRect(QRectF(2, 4, 28, 6));
}

// Half-covered pixels become opaque in their own colour, the rest transparent.
QImage HardEdged(const QImage& soft) {
  QImage out(soft.size(), QImage::Format_ARGB32);
  for (int y = 0; y < soft.height(); ++y)
    for (int x = 0; x < soft.width(); ++x) {
      const QColor c = soft.pixelColor(x, y);
      out.setPixelColor(x, y, c.alpha() >= 128 ? QColor(c.red(), c.green(), c.blue()) : QColor(0, 0, 0, 0));
    }
  return out;
}

}  // namespace

QImage SystemIconPicture(SystemIconKind kind, int size) {
  QImage soft(size, size, QImage::Format_ARGB32);
  soft.fill(Qt::transparent);
  QPainter p(&soft);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  switch (kind) {
    case SystemIconKind::kError: Error(p); break;
    case SystemIconKind::kQuestion: Question(p); break;
    case SystemIconKind::kWarning: Warning(p); break;
    case SystemIconKind::kInformation: Information(p); break;
    case SystemIconKind::kApplication: Application(p); break;
  }
  p.end();
  return HardEdged(soft);
}

}  // namespace qv::win32
