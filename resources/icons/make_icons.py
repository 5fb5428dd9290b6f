#!/usr/bin/env python3
"""Draws the toolbar pictures (24 x 24 SVG), each in a normal and a disabled version.

The disabled version is the same drawing with every colour turned into a light grey of
similar brightness, so the shapes stay recognisable when a command is greyed.
Run it from this folder after changing a drawing; the SVG files are kept in the tree.
"""
import re

PICTURES = {
    "new": """
<path d="M5 2.5h9.5l4.5 4.5v14.5h-14z" fill="#ffffff" stroke="#3a5a80" stroke-width="1.2"/>
<path d="M14.5 2.5v4.5h4.5" fill="#dbe6f2" stroke="#3a5a80" stroke-width="1.2"/>
<path d="M7.5 10h8M7.5 13h8M7.5 16h5" stroke="#8fa8c4" stroke-width="1.2"/>
<circle cx="18" cy="18" r="4.2" fill="#f0b429" stroke="#a86f00" stroke-width="0.8"/>
<path d="M18 15.6v4.8M15.6 18h4.8" stroke="#ffffff" stroke-width="1.5"/>""",
    "open": """
<path d="M2.5 6.5v13h16l3-9h-16l-3 9" fill="none" stroke="#8a5a00" stroke-width="1.2"/>
<path d="M2.5 19.5v-14h5.5l2 2h7.5v3" fill="#f7cf5c" stroke="#8a5a00" stroke-width="1.2"/>
<path d="M5.5 10.5h16l-3 9h-16z" fill="#fbe08a" stroke="#8a5a00" stroke-width="1.2"/>""",
    "save": """
<path d="M3.5 3.5h14l3 3v14h-17z" fill="#3f6fb5" stroke="#1d3d6b" stroke-width="1.2"/>
<rect x="7" y="3.5" width="9" height="6" fill="#e8eef7" stroke="#1d3d6b" stroke-width="0.8"/>
<rect x="13" y="4.5" width="2" height="4" fill="#1d3d6b"/>
<rect x="6.5" y="13" width="11" height="7.5" fill="#ffffff" stroke="#1d3d6b" stroke-width="0.8"/>
<path d="M8.5 15.5h7M8.5 18h7" stroke="#9db3d6" stroke-width="1"/>""",
    "import_image": """
<rect x="2.5" y="4.5" width="15" height="12" fill="#dff1ff" stroke="#2b6c9e" stroke-width="1.2"/>
<circle cx="7" cy="8.5" r="1.8" fill="#f5b82e"/>
<path d="M3 16l4.5-4.5 3 3 2.5-2.5 4.5 4" fill="#5aa05a" stroke="#2f6b2f" stroke-width="0.8"/>
<path d="M19 11v9M15.5 16.5l3.5 3.5 3.5-3.5" fill="none" stroke="#d0431f" stroke-width="2"/>""",
    "add_action": """
<rect x="2.5" y="5.5" width="15" height="13" rx="1" fill="#4a4f5c" stroke="#23262d" stroke-width="1"/>
<path d="M4 7.5h2M4 11h2M4 14.5h2M14 7.5h2M14 11h2M14 14.5h2" stroke="#ffffff" stroke-width="1.4"/>
<path d="M8.5 8.5v6l4-3z" fill="#7fd1ff"/>
<circle cx="18.5" cy="18" r="4.2" fill="#37a34a" stroke="#1d6b2a" stroke-width="0.8"/>
<path d="M18.5 15.6v4.8M16.1 18h4.8" stroke="#ffffff" stroke-width="1.5"/>""",
    "undo": """
<path d="M7 9.5h8a5 5 0 0 1 0 10h-5" fill="none" stroke="#2b6c9e" stroke-width="2.4" stroke-linecap="round"/>
<path d="M2.5 9.5l6-5v10z" fill="#2b6c9e"/>""",
    "redo": """
<path d="M17 9.5h-8a5 5 0 0 0 0 10h5" fill="none" stroke="#2b6c9e" stroke-width="2.4" stroke-linecap="round"/>
<path d="M21.5 9.5l-6-5v10z" fill="#2b6c9e"/>""",
    "generate": """
<path d="M12 2.5l1.6 2.6 3-.8.6 3 2.9 1.1-1.3 2.8 1.8 2.5-2.6 1.6.2 3.1-3.1-.1-1.4 2.8-2.7-1.5-2.7 1.5-1.4-2.8-3.1.1.2-3.1-2.6-1.6 1.8-2.5-1.3-2.8 2.9-1.1.6-3 3 .8z"
 fill="#7a8ca3" stroke="#3b4656" stroke-width="0.9"/>
<circle cx="12" cy="12" r="3.6" fill="#f4f6f9" stroke="#3b4656" stroke-width="0.9"/>
<path d="M10.6 10.2v3.6l3.1-1.8z" fill="#d0431f"/>""",
    "preview": """
<circle cx="12" cy="12" r="9.5" fill="#37a34a" stroke="#1d6b2a" stroke-width="1.2"/>
<path d="M9.5 7v10l8-5z" fill="#ffffff"/>""",
    "pack": """
<path d="M3 8l9-4.5 9 4.5v9.5l-9 4.5-9-4.5z" fill="#d9a35b" stroke="#7a5020" stroke-width="1.1"/>
<path d="M3 8l9 4.5 9-4.5M12 12.5v9.5" fill="none" stroke="#7a5020" stroke-width="1.1"/>
<path d="M7.5 5.7l9 4.6v3.5" fill="none" stroke="#f3e1c2" stroke-width="1.6"/>""",
    "add": """
<circle cx="12" cy="12" r="9.5" fill="#37a34a" stroke="#1d6b2a" stroke-width="1.2"/>
<path d="M12 6.5v11M6.5 12h11" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round"/>""",
    "delete": """
<circle cx="12" cy="12" r="9.5" fill="#d0431f" stroke="#8a2410" stroke-width="1.2"/>
<path d="M8 8l8 8M16 8l-8 8" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round"/>""",
    "up": """
<rect x="3.5" y="14.5" width="12" height="6" fill="#c9d6e6" stroke="#556b85" stroke-width="1"/>
<rect x="8.5" y="9.5" width="12" height="6" fill="#6c9bd2" stroke="#2b5487" stroke-width="1"/>
<path d="M7 2.5l-4 4.5h2.6v4.5h2.8v-4.5h2.6z" fill="#d0431f"/>""",
    "down": """
<rect x="8.5" y="3.5" width="12" height="6" fill="#6c9bd2" stroke="#2b5487" stroke-width="1"/>
<rect x="3.5" y="8.5" width="12" height="6" fill="#c9d6e6" stroke="#556b85" stroke-width="1"/>
<path d="M7 21.5l-4-4.5h2.6v-4.5h2.8v4.5h2.6z" fill="#d0431f"/>""",
    "front": """
<rect x="9.5" y="11.5" width="11" height="9" fill="#c9d6e6" stroke="#556b85" stroke-width="1"/>
<rect x="3.5" y="6.5" width="11" height="9" fill="#6c9bd2" stroke="#2b5487" stroke-width="1"/>
<path d="M17 1.5l-4 4h2.6v4h2.8v-4h2.6z" fill="#d0431f"/>
<path d="M13.5 1.5h7" stroke="#d0431f" stroke-width="1.2"/>""",
    "back": """
<rect x="3.5" y="3.5" width="11" height="9" fill="#c9d6e6" stroke="#556b85" stroke-width="1"/>
<rect x="9.5" y="8.5" width="11" height="9" fill="#6c9bd2" stroke="#2b5487" stroke-width="1"/>
<path d="M7 22.5l-4-4h2.6v-4h2.8v4h2.6z" fill="#d0431f"/>
<path d="M3.5 22.5h7" stroke="#d0431f" stroke-width="1.2"/>""",
    "chat_preview": """
<rect x="1.5" y="3.5" width="21" height="17" rx="1" fill="#bfe3ff" stroke="#2b5487" stroke-width="1.2"/>
<rect x="1.5" y="3.5" width="21" height="3.5" fill="#3f6fb5" stroke="#2b5487" stroke-width="1.2"/>
<circle cx="17.5" cy="10.5" r="2" fill="#f5b82e"/>
<path d="M2.1 20v-4.5l5-4 4 3 3-2 7.8 5.5v2z" fill="#5aa05a" stroke="#2f6b2f" stroke-width="0.8"/>
<path d="M4 9h7.5v4h-5l-2 1.8z" fill="#ffffff" stroke="#556b85" stroke-width="0.8"/>""",
}

HEAD = '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'


def grey(match):
    h = match.group(1)
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    y = 0.3 * r + 0.59 * g + 0.11 * b
    v = int(150 + y * 0.4)  # light and low in contrast, as greyed buttons are
    return "#%02x%02x%02x" % (v, v, v)


for name, body in PICTURES.items():
    svg = HEAD + body + "\n</svg>\n"
    with open(name + ".svg", "w") as f:
        f.write(svg)
    with open(name + "_disabled.svg", "w") as f:
        f.write(re.sub(r"#([0-9a-fA-F]{6})", grey, svg))
