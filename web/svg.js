// Building an SVG drawing: the phasor diagram's and the load characteristic's.
export const kSvg = "http://www.w3.org/2000/svg";

// A `name` element with its attributes and, when given, its text, appended to `parent`.
export function addSvgElement(parent, name, attributes, text) {
  const element = document.createElementNS(kSvg, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  parent.append(element);
  return element;
}
