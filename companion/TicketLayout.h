#pragma once
// The drawing elements of a ticket, in the order they are drawn.
#include "companion/TicketTemplate.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <optional>
#include <variant>

namespace LVP4Res {

struct TicketText {
    QRect rect;
    QString face;
    int pixelSize = 12;
    bool bold = false;
    int spacing = 0;  // extra pixels after each character
    Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    QColor color = Qt::black;
    TicketTemplate text;
};

struct TicketLine {
    QPoint from, to;
    int width = 1;
    bool dashed = false;
    QColor color = Qt::black;
};

struct TicketBox {
    QRect rect;
    int lineWidth = 1;  // 0 = no outline
    int radius = 0;
    QColor color = Qt::black;
    std::optional<QColor> fill;
};

enum class BarcodeType { Codabar, Code39, Code128 };

struct TicketBarcode {
    QRect rect;
    BarcodeType type = BarcodeType::Codabar;
    QColor color = Qt::black;
    TicketTemplate data;
};

using TicketElement = std::variant<TicketText, TicketLine, TicketBox, TicketBarcode>;

} // namespace LVP4Res
