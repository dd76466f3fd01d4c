/*
 * Copies the director's visible rectangle into static floats that layouts read directly.
 */
#include "game/app/CDisplay.h"

#include "engine/core/Director.h"

float CDisplay::width = 0.f;
float CDisplay::height = 0.f;
float CDisplay::cx = 0.f;
float CDisplay::cy = 0.f;
float CDisplay::left = 0.f;
float CDisplay::right = 0.f;
float CDisplay::top = 0.f;
float CDisplay::bottom = 0.f;

void CDisplay::init()
{
    zen::Director* director = zen::Director::getInstance();
    const zen::Vec2 origin = director->getVisibleOrigin();
    const zen::Size size = director->getVisibleSize();
    width = size.width;
    height = size.height;
    left = origin.x;
    bottom = origin.y;
    right = left + width;
    top = bottom + height;
    // The centre is offset by the origin: with width 640, left 0 gives cx 320 and left 20 gives
    // 340.
    cx = left + width * 0.5f;
    cy = bottom + height * 0.5f;
}
