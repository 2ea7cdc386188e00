#!/usr/bin/env node
// The time zone of each place from @photostructure/tz-lookup, a boundary lookup of its own (not
// the one the content build uses), and the other zones it finds within RADIUS_KM of the place
// (sixteen points on two rings around it). Reads "lat\tlon" lines, writes "zone\tother,other" a
// line (an empty zone where it finds none). With the lookup "geo-tz" the zone of each place is
// geo-tz's (the content build's package), for naming the places where the two disagree.
//   node boundary-zones.js MODULES RADIUS_KM IN OUT [geo-tz]
'use strict';
const fs = require('fs');
const path = require('path');
const [modules, radius, input, output, which] = process.argv.slice(2);
const lookup = which === 'geo-tz'
  ? (lat, lon) => require(path.join(modules, 'geo-tz', 'dist', 'find-all.js')).find(lat, lon)[0] || ''
  : require(path.join(modules, '@photostructure', 'tz-lookup'));
const km = Number(radius);
const zoneAt = (lat, lon) => {
  try {
    return lookup(Math.max(-90, Math.min(90, lat)), ((lon + 540) % 360) - 180);
  } catch (e) {
    return '';
  }
};
const out = [];
for (const line of fs.readFileSync(input, 'utf8').split('\n')) {
  if (!line)
    continue;
  const [lat, lon] = line.split('\t').map(Number);
  const zone = zoneAt(lat, lon);
  const near = new Set();
  for (const r of which === 'geo-tz' ? [] : [km / 2, km]) {
    const dLat = r / 111.2;
    const dLon = r / (111.2 * Math.max(0.1, Math.cos((lat * Math.PI) / 180)));
    for (let k = 0; k < 8; ++k) {
      const a = (k * Math.PI) / 4;
      const z = zoneAt(lat + dLat * Math.sin(a), lon + dLon * Math.cos(a));
      if (z && z !== zone)
        near.add(z);
    }
  }
  out.push(zone + '\t' + [...near].join(','));
}
fs.writeFileSync(output, out.join('\n') + '\n');
