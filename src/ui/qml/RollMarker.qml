import QtQuick

// The pink marker over the centre cover while the dice roll: a pointer down, a
// stem and a pointer up, with a thin dark edge and a pink glow.
Canvas {
    id: marker
    property color fill
    property color edge
    implicitWidth: 13

    onFillChanged: requestPaint()
    onEdgeChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const w = 13, pointer = 8, stem = 2.5
        const left = (width - w) / 2
        function shape() {
            ctx.beginPath()
            ctx.moveTo(left, 0); ctx.lineTo(left + w, 0); ctx.lineTo(left + w / 2, pointer); ctx.closePath()
            ctx.rect(width / 2 - stem / 2, pointer - 1, stem, height - 2 * pointer + 2)
            ctx.moveTo(left, height); ctx.lineTo(left + w, height); ctx.lineTo(left + w / 2, height - pointer); ctx.closePath()
        }
        ctx.fillStyle = marker.fill
        ctx.shadowColor = marker.fill
        ctx.shadowBlur = 5
        shape(); ctx.fill()
        ctx.shadowColor = marker.edge
        ctx.shadowBlur = 0.6
        shape(); ctx.fill()
    }
}
